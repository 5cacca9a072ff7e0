/*
 * Decides the notices a phone books beside its alert bookings. book asks room how many slots
 * remain below the phone's limit. It fills them with previews first, then with heads-up banners
 * from the alert planner, and sorts the lot by noticeOrder. headsUps reads each event's first
 * booked alert from the bookings, so bookings and now must belong together.
 */
#include "core/companion/PhoneNoticeBooker.h"

#include "core/base/Text.h"
#include "core/companion/PhoneAlertBooker.h"
#include "core/planning/AlertPlanner.h"

#include <algorithm>
#include <map>

namespace pondrel::PhoneNoticeBooker {

namespace {

// Fire date first, then key by code point; "headsup|" sorts before "preview|", so a heads-up comes
// first on one moment.
bool noticeOrder(const PhoneNotice& a, const PhoneNotice& b) {
  if (a.fireDate != b.fireDate)
    return a.fireDate < b.fireDate;
  return text::codePointLess(a.key, b.key);
}

}  // namespace

int room(int alertCount) {
  // Widened so an absurd count cannot overflow the subtraction.
  long long free = static_cast<long long>(systemLimit) - spareSlots - alertCount;
  // Example: 40 alerts leave 64 - 2 - 40 = 22, capped to 12; 55 leave 7; 63 leave -1, clamped to
  // 0.
  return static_cast<int>(std::min<long long>(maxNotices, std::max<long long>(0, free)));
}

std::vector<PhoneNotice> book(const std::vector<MeetingEvent>& events, const AlertSettings& settings,
                              const std::vector<PhoneAlertBooking>& bookings, Date now,
                              const std::set<std::string>& handled, const Calendar& calendar) {
  const long long alertCount = static_cast<long long>(bookings.size());
  // The count is clamped to systemLimit before it narrows to int, so a huge bookings vector cannot
  // wrap; 62 or more already leaves no room.
  const int space = room(static_cast<int>(std::min<long long>(alertCount, systemLimit)));
  if (space == 0)
    return {};

  std::vector<PhoneNotice> notices = previews(events, settings, now, calendar);
  // Previews take slots first; any excess is cut from the end, so tomorrow goes before today.
  if (notices.size() > static_cast<std::size_t>(space))
    notices.resize(static_cast<std::size_t>(space));

  const std::size_t headsUpRoom = static_cast<std::size_t>(space) - notices.size();
  // Heads-ups are planned only when slots remain, and they get only what the previews left.
  if (headsUpRoom > 0) {
    auto planned = AlertPlanner::headsUps(events, settings, now, {}, handled, calendar);
    std::vector<PhoneNotice> banners = headsUps(planned, bookings, now);
    if (banners.size() > headsUpRoom)
      banners.resize(headsUpRoom);
    notices.insert(notices.end(), std::make_move_iterator(banners.begin()), std::make_move_iterator(banners.end()));
  }

  // The stable sort turns the two appended lists into one fire-date order.
  std::stable_sort(notices.begin(), notices.end(), noticeOrder);
  return notices;
}

std::vector<PhoneNotice> previews(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                                  const Calendar& calendar) {
  std::vector<PhoneNotice> result;
  // No preview is made when previews are off or when now is NaN or infinite.
  if (!settings.dailyPreviewEnabled || !now.isFinite())
    return result;
  const Date earliest = now + PhoneAlertBooker::minimumLeadSeconds;
  Date dayStart = calendar.startOfDay(now);
  // dayStart moves from each day's start to the next through the calendar rather than by adding 24
  // hours.
  for (int offset = 0; offset < previewDays; ++offset) {
    if (offset > 0)
      dayStart = calendar.startOfNextDay(dayStart);
    // The same elapsed-time due moment the desktop preview uses, so both agree on clock-change days.
    const Date due = DailyPreview::dueDate(settings, dayStart, calendar);
    // A due moment already past, or less than five seconds away, is skipped, and the loop goes on
    // to tomorrow.
    if (due < earliest)
      continue;
    auto content = DailyPreview::content(events, settings, due, std::nullopt, calendar);
    if (!content)
      continue;
    result.push_back({"preview|" + DailyPreview::dayKey(due, calendar), due, std::move(*content)});
  }
  return result;
}

std::vector<PhoneNotice> headsUps(const std::vector<PlannedHeadsUp>& planned,
                                  const std::vector<PhoneAlertBooking>& bookings, Date now) {
  std::map<std::string, Date> firstAlert;
  for (const PhoneAlertBooking& booking : bookings) {
    // Keeps each event's earliest booked fire date: try_emplace inserts on first sight, and later
    // bookings can only lower it.
    auto [entry, inserted] = firstAlert.try_emplace(booking.event.id, booking.fireDate);
    if (!inserted && booking.fireDate < entry->second)
      entry->second = booking.fireDate;
  }

  const Date cutoff = now + PhoneAlertBooker::minimumLeadSeconds;
  std::vector<PhoneNotice> result;
  for (const PlannedHeadsUp& banner : planned) {
    auto first = firstAlert.find(banner.event.id);
    // A banner without a booked alert would announce an alert the phone never gives.
    if (first == firstAlert.end())
      continue;
    // Example: now 1000, first alert 2000: a banner at 1004 is dropped (below 1005), one at 1500
    // is kept, one at 2000 is dropped. A NaN date fails both comparisons and is dropped.
    if (!(cutoff <= banner.fireDate && banner.fireDate < first->second))
      continue;
    result.push_back(
        {"headsup|" + banner.key(), banner.fireDate, PhoneNotice::HeadsUp{banner.event, banner.leadSeconds}});
  }
  // The planned list is not assumed sorted, so the result is sorted here.
  std::stable_sort(result.begin(), result.end(), noticeOrder);
  return result;
}

}  // namespace pondrel::PhoneNoticeBooker
