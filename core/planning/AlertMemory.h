#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <map>
#include <set>
#include <string>
#include <vector>

/// The rule by which the coordinator forgets meetings that are over: a handled or snoozed
/// meeting is remembered while its end (as the calendar gives it now, or as last known) lies
/// ahead, and its end is remembered with it, so that the memory outlives the meeting's
/// disappearance from the calendar window.
namespace pondrel::AlertMemory {

/// Everything remembered of alerts between runs.
struct Remembered {
  /// Ids of meetings whose full-screen alert was dealt with.
  std::set<std::string> handled;
  std::map<std::string, Date> snoozedUntil;
  /// Keys of heads-up banners already shown.
  std::set<std::string> shownHeadsUps;
  /// The end of each remembered meeting as last known.
  std::map<std::string, Date> knownEnds;
  bool operator==(const Remembered&) const = default;
};

struct Kept {
  std::set<std::string> handled;
  std::map<std::string, Date> snoozedUntil;
  std::map<std::string, Date> knownEnds;
  bool operator==(const Kept&) const = default;
};

/// `events` are all the events of the current refresh. A meeting whose end equals `now` is
/// over. An expired snooze of a live meeting is kept.
Kept forget(const std::set<std::string>& handled, const std::map<std::string, Date>& snoozedUntil,
            const std::map<std::string, Date>& knownEnds, const std::vector<MeetingEvent>& events, Date now);

}  // namespace pondrel::AlertMemory
