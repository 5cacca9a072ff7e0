#pragma once

#include "core/base/Date.h"
#include "core/ics/FeedReader.h"
#include "core/model/MeetingEvent.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace pondrel::ics {

/// Hands `visit` the meetings of a read feed that touch the window [from, to), sorted by
/// start and id, one at a time: the same object is filled anew for each, so a window of
/// thousands of occurrences neither holds them all nor allocates for each one.
/// `prepare` learns their number first.
void visitMeetings(const FeedReader& feed, const CalendarInfo& calendar, Date from, Date to,
                   const std::function<void(std::size_t)>& prepare,
                   const std::function<void(const MeetingEvent&)>& visit);

/// The meetings of a read feed that touch the window [from, to), sorted by start and id.
std::vector<MeetingEvent> meetingsOf(const FeedReader& feed, const CalendarInfo& calendar, Date from, Date to);

}  // namespace pondrel::ics
