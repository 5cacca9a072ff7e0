/*
 * Chooses phone bookings from planned alerts and works out how they differ from what is already
 * booked. book sorts pointers into the plan by fire date, keeps those inside the lead-to-horizon
 * window, and hands out alarm and notification slots in that order, so earlier alerts win the
 * caps. changes compares the wanted bookings by key with the keys the phone reports.
 */
#include "core/companion/PhoneAlertBooker.h"

#include <algorithm>

namespace pondrel::PhoneAlertBooker {

std::vector<PhoneAlertBooking> book(const std::vector<PlannedAlert>& plan, Date now, bool alarmsAllowed, int alarmCap,
                                    int notificationCap) {
  const Date earliest = now + minimumLeadSeconds;
  const Date latest = now + horizonSeconds;

  // Sorting pointers leaves the plan untouched; stable_sort keeps plan order among equal dates.
  std::vector<const PlannedAlert*> sorted;
  sorted.reserve(plan.size());
  for (const PlannedAlert& alert : plan)
    sorted.push_back(&alert);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PlannedAlert* a, const PlannedAlert* b) { return a->fireDate < b->fireDate; });

  std::vector<PhoneAlertBooking> bookings;
  int alarms = 0;
  int notifications = 0;
  for (const PlannedAlert* alert : sorted) {
    // Written as "inside" rather than "not outside" so a NaN date or time books nothing.
    if (!(earliest <= alert->fireDate && alert->fireDate <= latest))
      continue;
    // A full-screen alert refused an alarm falls through to a notification. Example, caps 1 and 1
    // with three full-screen alerts: the first becomes an alarm, the second a notification, the
    // third nothing.
    if (alert->style == CalendarAlertStyle::fullScreen && alarmsAllowed && alarms < alarmCap) {
      bookings.push_back({alert->event, alert->fireDate, PhoneAlertKind::alarm});
      ++alarms;
    } else if (notifications < notificationCap) {
      bookings.push_back({alert->event, alert->fireDate, PhoneAlertKind::notification});
      ++notifications;
    }
  }
  return bookings;
}

Changes changes(const std::set<std::string>& booked, const std::vector<PhoneAlertBooking>& wanted) {
  Changes result;
  // Holds every wanted key, so a booked key stays whenever any wanted booking shares it.
  std::set<std::string> wantedKeys;
  for (const PhoneAlertBooking& booking : wanted) {
    std::string key = booking.key();
    if (!booked.contains(key))
      result.add.push_back(booking);
    wantedKeys.insert(std::move(key));
  }
  for (const std::string& key : booked)
    if (!wantedKeys.contains(key))
      result.remove.insert(key);
  return result;
}

}  // namespace pondrel::PhoneAlertBooker
