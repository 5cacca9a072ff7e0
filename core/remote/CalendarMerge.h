#pragma once

#include "core/model/MeetingEvent.h"

#include <string>
#include <vector>

/// Joins the event lists of several calendar sources into one start-ordered list without the
/// copies that appear when one meeting sits in two calendars (the same meeting in a Google
/// account and in a local calendar folder). Pure.
namespace pondrel::CalendarMerge {

/// What makes two events copies of each other: the start and end to the fraction of a second
/// and the title apart from letter case and surrounding blanks. Every other field, the
/// calendar and the id included, plays no part.
std::string key(const MeetingEvent& event);

/// The events of `sources` (in order of preference) with every key kept once, the first
/// occurrence winning, whether its copy is in the same list or a later one; ordered by start,
/// equal starts keeping their input order.
std::vector<MeetingEvent> merge(const std::vector<std::vector<MeetingEvent>>& sources);

}  // namespace pondrel::CalendarMerge
