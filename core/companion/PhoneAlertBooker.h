#pragma once

#include "core/base/Date.h"
#include "core/companion/PhoneAlertBooking.h"
#include "core/planning/PlannedAlert.h"

#include <set>
#include <string>
#include <vector>

/// Which of the planned meeting alerts a phone companion books, and as what, within its
/// look-ahead and under its caps; and what to add and cancel when the plan changes.
namespace pondrel::PhoneAlertBooker {

/// Latest fire date booked, counted from now (36 hours).
inline constexpr double horizonSeconds = 129600;
/// Earliest fire date booked, counted from now: anything sooner could fire before the phone
/// has scheduled it.
inline constexpr double minimumLeadSeconds = 5;
/// The standard caps, passed to `book` by the caller.
inline constexpr int maxAlarms = 20;
inline constexpr int maxNotifications = 50;

/// The bookings for `plan` (full-screen and banner-only alerts alike), in fire-date order;
/// alerts with one fire date keep their plan order. Both window bounds are inclusive. A
/// full-screen alert becomes an alarm while alarms are allowed and below `alarmCap`, else a
/// notification below `notificationCap`; the walk never stops early, so a full-screen alert
/// after the notification cap still takes a free alarm slot.
std::vector<PhoneAlertBooking> book(const std::vector<PlannedAlert>& plan, Date now, bool alarmsAllowed, int alarmCap,
                                    int notificationCap);

struct Changes {
  /// Wanted bookings whose key is not booked yet, in wanted order.
  std::vector<PhoneAlertBooking> add;
  /// Booked keys that no wanted booking has.
  std::set<std::string> remove;
  bool operator==(const Changes&) const = default;
};

/// Compares by key only: a booking whose kind changed is neither added nor removed.
Changes changes(const std::set<std::string>& booked, const std::vector<PhoneAlertBooking>& wanted);

}  // namespace pondrel::PhoneAlertBooker
