/*
 * Exercises CalendarMerge, which flattens several meeting lists into one. Each meeting gets a key
 * from its start, end and trimmed, lowercased title, and the first meeting seen for a key wins.
 * Later copies are dropped whether they sit in another list or the same one, and the survivors are
 * ordered by start with input order kept for ties. The helpers build bare events and list their
 * ids, so each test checks only which meetings survive and in what order.
 */
#include "core/remote/CalendarMerge.h"

#include "RemoteFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

MeetingEvent meeting(std::string id, std::string title, Date start, Date end) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.start = start;
  event.end = end;
  return event;
}

std::vector<std::string> idsOf(const std::vector<MeetingEvent>& events) {
  std::vector<std::string> ids;
  for (const auto& event : events)
    ids.push_back(event.id);
  return ids;
}

const Date kNine = utcDate(2024, 5, 6, 9);
const Date kTen = utcDate(2024, 5, 6, 10);

}  // namespace

TEST(CalendarMerge, KeyText) {
  // Start and end appear as Unix seconds with at least one decimal, so 90.25 keeps both digits;
  // the non-ASCII title is lowercased too.
  EXPECT_EQ(CalendarMerge::key(meeting("a", "  Weekly Sync\n", Date::fromUnix(0), Date::fromUnix(90.25))),
            "0.0|90.25|weekly sync");
  EXPECT_EQ(CalendarMerge::key(meeting("a", "ÄRGER", kNine, kTen)), "1714986000.0|1714989600.0|ärger");
}

TEST(CalendarMerge, CopiesAcrossSourcesKeepTheFirst) {
  MeetingEvent google = meeting("google", "Weekly Sync", kNine, kTen);
  google.calendarID = "g";
  MeetingEvent local = meeting("local", "  weekly sync", kNine, kTen);
  local.calendarID = "l";
  local.location = "Room 1";
  EXPECT_EQ(CalendarMerge::key(google), CalendarMerge::key(local));
  // Title case, calendar and location differ but the keys match, so whichever list comes first
  // supplies the kept event.
  EXPECT_EQ(idsOf(CalendarMerge::merge({{google}, {local}})), std::vector<std::string>{"google"});
  EXPECT_EQ(idsOf(CalendarMerge::merge({{local}, {google}})), std::vector<std::string>{"local"});
}

TEST(CalendarMerge, EndsAFractionApartAreDifferentMeetings) {
  MeetingEvent first = meeting("a", "Weekly Sync", kNine, kTen);
  MeetingEvent millisecond = meeting("b", "Weekly Sync", kNine, kTen + 0.001);
  MeetingEvent second = meeting("c", "weekly sync", kNine, kTen + 1);
  // A thousandth of a second on the end already changes the key, so all three survive.
  EXPECT_EQ(idsOf(CalendarMerge::merge({{first}, {millisecond, second}})), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CalendarMerge, RepeatsInsideOneListAreDropped) {
  auto merged = CalendarMerge::merge({{meeting("a", "Standup", kNine, kTen), meeting("b", "Standup", kNine, kTen)}});
  EXPECT_EQ(idsOf(merged), std::vector<std::string>{"a"});
}

TEST(CalendarMerge, EmptyInputs) {
  EXPECT_TRUE(CalendarMerge::merge({}).empty());
  EXPECT_TRUE(CalendarMerge::merge({{}, {}, {}}).empty());
}

TEST(CalendarMerge, OrderedByStartKeepingInputOrderForEqualStarts) {
  auto merged = CalendarMerge::merge({
      {meeting("late", "Late", kTen, kTen + 600), meeting("nine-a", "Alpha", kNine, kTen)},
      {meeting("early", "Early", kNine - 600, kNine), meeting("nine-b", "Beta", kNine, kTen + 60)},
      {meeting("nine-c", "Gamma", kNine, kNine)},
  });
  // Ties on start keep list-then-position order, so nine-c stays last among them even though it
  // ends first.
  EXPECT_EQ(idsOf(merged), (std::vector<std::string>{"early", "nine-a", "nine-b", "nine-c", "late"}));
}
