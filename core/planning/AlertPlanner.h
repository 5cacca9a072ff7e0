#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/PlannedAlert.h"
#include "core/planning/PlannedHeadsUp.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// Decides which meetings get a full-screen (or banner-only) alert and heads-up banners, and
/// when. Pure: the time, the calendar and everything remembered between refreshes (snoozes,
/// handled alerts, banners already shown) come in as arguments.
namespace pondrel::AlertPlanner {

/// How long after a meeting's start a missed, unsnoozed alert is still raised.
inline constexpr double lateGraceSeconds = 300;
/// How long after its fire date a heads-up banner stays due.
inline constexpr double headsUpWindowSeconds = 60;

/// The alerts of `events`, sorted by fire date, then start, then id (code-point order).
/// `snoozedUntil` maps event ids to the end of their snooze; `handled` holds the ids whose
/// alert is settled. Working hours are judged in `calendar`.
std::vector<PlannedAlert> plan(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                               const std::map<std::string, Date>& snoozedUntil, const std::set<std::string>& handled,
                               const Calendar& calendar);

/// As `plan`, pointing into `events`.
std::vector<PlannedAlertRef> planRefs(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                      const std::map<std::string, Date>& snoozedUntil,
                                      const std::set<std::string>& handled, const Calendar& calendar);

/// The first alert of the plan, due or not.
std::optional<PlannedAlert> next(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                 const std::map<std::string, Date>& snoozedUntil, const std::set<std::string>& handled,
                                 const Calendar& calendar);

/// The alerts of the plan whose fire date is not later than `now`, in plan order.
std::vector<PlannedAlert> due(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                              const std::map<std::string, Date>& snoozedUntil, const std::set<std::string>& handled,
                              const Calendar& calendar);

/// The heads-up banners of `events`, sorted by fire date, then key (code-point order). Holds
/// future banners as well as due ones; a banner is due from its fire date until
/// `headsUpWindowSeconds` after it. `shown` holds the keys of banners already shown.
std::vector<PlannedHeadsUp> headsUps(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                     const std::set<std::string>& shown, const std::set<std::string>& handled,
                                     const Calendar& calendar);

/// As `headsUps`, of the events pointed to and pointing into them.
std::vector<PlannedHeadsUpRef> headsUpRefs(const std::vector<const MeetingEvent*>& events,
                                           const AlertSettings& settings, Date now, const std::set<std::string>& shown,
                                           const std::set<std::string>& handled, const Calendar& calendar);

}  // namespace pondrel::AlertPlanner
