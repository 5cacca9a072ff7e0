#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// One meeting as the widget shows it.
struct WidgetSnapshotMeeting {
  std::string id;
  std::string title;
  Date start;
  Date end;
  /// The service of the event's join link.
  std::optional<std::string> joinService;
  /// The location, only when the meeting is held in person.
  std::optional<std::string> place;
  /// The calendar's colour as the source delivered it ("#" and six hexadecimal digits).
  std::optional<std::string> colorHex;

  bool operator==(const WidgetSnapshotMeeting&) const = default;
};

/// The four colour texts of the user's look that the widget draws with. They stay texts
/// here; the views turn them into colours.
struct WidgetSnapshotColors {
  std::string background;
  std::string accent;
  std::string highlight;
  std::string onAccent;

  bool operator==(const WidgetSnapshotColors&) const = default;

  /// The colours of the default look, for wherever no snapshot supplies any.
  static WidgetSnapshotColors ember() { return {"#0B1020", "#FF5A36", "#FFB04D", "#1A0A05"}; }
};

/// The one record the application hands to the desktop widget ("widget.json"): calendar
/// access, the alert pause, the look's colours and the next few meetings. The widget derives
/// everything it shows from it (`WidgetDisplay`).
struct WidgetSnapshot {
  using Meeting = WidgetSnapshotMeeting;
  using Colors = WidgetSnapshotColors;

  static constexpr int maxMeetings = 8;

  Date writtenAt;
  bool hasCalendarAccess = false;
  /// Only while the pause lay ahead of `writtenAt`.
  std::optional<Date> pausedUntil;
  Colors colors = Colors::ember();
  /// By start, equal starts by title; at most `maxMeetings`.
  std::vector<Meeting> meetings;

  bool operator==(const WidgetSnapshot&) const = default;

  /// From the upcoming events: all-day events and reminders are left out, and so is anything
  /// that has ended by `now`; the rest by start, then title (code points of the NFC form),
  /// keeping input order among equals, the first `maxMeetings` of them.
  static WidgetSnapshot make(const std::vector<MeetingEvent>& events, bool hasCalendarAccess,
                             std::optional<Date> pausedUntil, const Colors& colors, Date now);

  /// Equal in everything but `writtenAt`: what the widget shows would not change.
  bool showsTheSame(const WidgetSnapshot& other) const;

  /// One compact JSON object; dates as seconds since 1970 with their fraction, absent
  /// optional members left out. Text that is not valid UTF-8 is written with replacement
  /// characters rather than failing.
  std::string encoded() const;
  /// None for anything but such an object: a required member missing or mistyped, one
  /// malformed meeting, a date that is not a finite number. Null reads as absent; unknown
  /// members are ignored.
  static std::optional<WidgetSnapshot> decode(std::string_view data);
};

}  // namespace pondrel
