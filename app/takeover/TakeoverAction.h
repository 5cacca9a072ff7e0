#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string_view>
#include <utility>

namespace pondrel {

/// The one answer a takeover reports. Build values with the named constructors; two actions
/// are equal when the case and every payload are equal.
struct TakeoverAction {
  enum class Kind {
    /// Join the meeting at `url`.
    join,
    /// Open the attention alert: `url` when it has one, else its application.
    open,
    /// Ask again after `seconds`.
    snooze,
    /// Open the maps link `url` of an in-person meeting.
    openMap,
    snoozeUntilStart,
    /// Mark the reminder done.
    complete,
    runningLate,
    /// Close and do nothing more (also the Esc key).
    dismiss,
  };

  Kind kind = Kind::dismiss;
  std::optional<Url> url;
  int seconds = 0;

  static TakeoverAction join(Url url) { return {Kind::join, std::move(url), 0}; }
  static TakeoverAction open(std::optional<Url> url) { return {Kind::open, std::move(url), 0}; }
  static TakeoverAction snooze(int seconds) { return {Kind::snooze, std::nullopt, seconds}; }
  static TakeoverAction openMap(Url url) { return {Kind::openMap, std::move(url), 0}; }
  static TakeoverAction snoozeUntilStart() { return {Kind::snoozeUntilStart, std::nullopt, 0}; }
  static TakeoverAction complete() { return {Kind::complete, std::nullopt, 0}; }
  static TakeoverAction runningLate() { return {Kind::runningLate, std::nullopt, 0}; }
  static TakeoverAction dismiss() { return {Kind::dismiss, std::nullopt, 0}; }

  bool operator==(const TakeoverAction&) const = default;

  /// The case's name, for traces.
  static constexpr std::string_view name(Kind kind) {
    switch (kind) {
    case Kind::join:
      return "join";
    case Kind::open:
      return "open";
    case Kind::snooze:
      return "snooze";
    case Kind::openMap:
      return "openMap";
    case Kind::snoozeUntilStart:
      return "snoozeUntilStart";
    case Kind::complete:
      return "complete";
    case Kind::runningLate:
      return "runningLate";
    case Kind::dismiss:
      return "dismiss";
    }
    return "unknown";
  }
};

}  // namespace pondrel
