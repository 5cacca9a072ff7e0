#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/companion/PhoneAlertBooking.h"
#include "core/companion/PhoneNotice.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/PlannedHeadsUp.h"

#include <set>
#include <string>
#include <vector>

/// Fits the daily previews and heads-up banners into the room the alert bookings leave below
/// the phone's limit on scheduled notices, previews first.
namespace pondrel::PhoneNoticeBooker {

/// Notices and alerts the phone keeps scheduled at one time.
inline constexpr int systemLimit = 64;
/// Slots kept free below that limit.
inline constexpr int spareSlots = 2;
/// Most notices booked at one time.
inline constexpr int maxNotices = 12;
/// Days that get a preview: today and tomorrow.
inline constexpr int previewDays = 2;

/// min(maxNotices, max(0, systemLimit - spareSlots - alertCount)).
int room(int alertCount);

/// The notices to schedule beside `bookings` (the alert bookings made for the same moment),
/// sorted by fire date, then key; on one moment a heads-up comes before a preview. `handled`
/// holds the ids whose alert is settled, as the alert planner takes them.
std::vector<PhoneNotice> book(const std::vector<MeetingEvent>& events, const AlertSettings& settings,
                              const std::vector<PhoneAlertBooking>& bookings, Date now,
                              const std::set<std::string>& handled, const Calendar& calendar);

/// Today's and tomorrow's previews, in that order, each as it would be shown at its due time;
/// a due time less than the booking lead ahead, or a day with nothing to preview, gives none.
std::vector<PhoneNotice> previews(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                  const Calendar& calendar);

/// The heads-ups of events with a booked alert that fire at least the booking lead ahead and
/// strictly before the event's first booked alert, sorted by fire date, then heads-up key.
std::vector<PhoneNotice> headsUps(const std::vector<PlannedHeadsUp>& planned,
                                  const std::vector<PhoneAlertBooking>& bookings, Date now);

}  // namespace pondrel::PhoneNoticeBooker
