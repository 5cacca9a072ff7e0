#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DailyPreview.h"

#include <string>
#include <variant>

namespace pondrel {

/// What a heads-up notice shows: the meeting and how long before its start it comes.
struct PhoneNoticeHeadsUp {
  MeetingEvent event;
  /// Whole seconds before the meeting's start.
  int leadSeconds = 0;
  bool operator==(const PhoneNoticeHeadsUp&) const = default;
};

/// One notice a phone companion books beside the meeting alerts: a heads-up banner ahead of a
/// meeting, or the daily preview of one day's meetings.
struct PhoneNotice {
  using HeadsUp = PhoneNoticeHeadsUp;
  using Content = std::variant<HeadsUp, DailyPreview::Content>;

  /// The notice's identity on the phone: "preview|YYYY-MM-DD" for the previewed day, or
  /// "headsup|" and the heads-up key ("headsup|abc|900").
  std::string key;
  Date fireDate;
  Content content;

  bool operator==(const PhoneNotice&) const = default;
};

}  // namespace pondrel
