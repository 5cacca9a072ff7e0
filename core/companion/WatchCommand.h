#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pondrel {

// The requests, one struct each, so a receiver can visit them. They live outside WatchCommand
// because a nested struct with member defaults is not default-constructible until the
// enclosing class is complete, which the variant needs.

/// Snooze the alert of the meeting with this event id.
struct WatchSnooze {
  std::string eventID;
  int seconds = 120;
  bool operator==(const WatchSnooze&) const = default;
};
/// Dismiss the alert of the meeting with this event id.
struct WatchDismiss {
  std::string eventID;
  bool operator==(const WatchDismiss&) const = default;
};
/// Start a quick timer.
struct WatchStartTimer {
  int minutes = 1;
  bool operator==(const WatchStartTimer&) const = default;
};
/// Clear the waiting attention alert with this id.
struct WatchClearWaiting {
  std::string id;
  bool operator==(const WatchClearWaiting&) const = default;
};
/// Cancel the running quick timer.
struct WatchCancelTimer {
  bool operator==(const WatchCancelTimer&) const = default;
};
/// Ask for a fresh snapshot.
struct WatchRefresh {
  bool operator==(const WatchRefresh&) const = default;
};

/// A request a watch sends back to the phone about what its snapshot shows. Travels as JSON
/// under `messageKey`: one object with one member named after the request, whose value holds
/// the request's values. Reading checks the numbers, so a receiver only sees commands in range.
struct WatchCommand {
  using Snooze = WatchSnooze;
  using Dismiss = WatchDismiss;
  using StartTimer = WatchStartTimer;
  using ClearWaiting = WatchClearWaiting;
  using CancelTimer = WatchCancelTimer;
  using Refresh = WatchRefresh;

  /// The standard snooze length.
  static constexpr int snoozeSeconds = 120;
  static constexpr int minSnoozeSeconds = 30;
  static constexpr int maxSnoozeSeconds = 3600;
  static constexpr int minTimerMinutes = 1;
  static constexpr int maxTimerMinutes = 240;
  static constexpr std::string_view messageKey = "command.v1";

  std::variant<Snooze, Dismiss, StartTimer, ClearWaiting, CancelTimer, Refresh> request;

  static WatchCommand snooze(std::string eventID, int seconds = snoozeSeconds) {
    return {Snooze{std::move(eventID), seconds}};
  }
  static WatchCommand dismiss(std::string eventID) { return {Dismiss{std::move(eventID)}}; }
  static WatchCommand startTimer(int minutes) { return {StartTimer{minutes}}; }
  static WatchCommand clearWaiting(std::string id) { return {ClearWaiting{std::move(id)}}; }
  static WatchCommand cancelTimer() { return {CancelTimer{}}; }
  static WatchCommand refresh() { return {Refresh{}}; }

  bool operator==(const WatchCommand&) const = default;

  /// The JSON form. Text that is not valid UTF-8 is written with replacement characters
  /// rather than failing.
  std::string encoded() const;
  /// None for anything but exactly one request member whose value is an object holding the
  /// request's values with their types, a snooze of 30 to 3600 seconds or a timer of 1 to 240
  /// minutes. Members of other names are ignored; ids are taken as they come, empty ones too.
  static std::optional<WatchCommand> decode(std::string_view data);
};

}  // namespace pondrel
