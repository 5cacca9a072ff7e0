/*
 * Checks how WidgetSnapshot::make turns calendar meetings, a pause time and a colour set into the
 * widget's snapshot, and how encoded and decode carry it through JSON. The helpers build events
 * with the planning fixtures at a fixed now and read back the kept ids in order. Filtering,
 * ordering, the limit of eight and the per-meeting fields are checked on make's output. The later
 * tests round-trip snapshots and feed hand-written JSON to decode to show which files it accepts.
 */
#include "core/companion/WidgetSnapshot.h"

#include "core/base/Json.h"
#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Every snapshot below is made at this instant unless a test passes its own.
const Date kNow = at(9, 0);

// Wraps make with true and the ember colours, so each test varies only the events, the pause and
// the time.
WidgetSnapshot makeFrom(const std::vector<MeetingEvent>& events, std::optional<Date> pause = std::nullopt,
                        Date now = kNow) {
  return WidgetSnapshot::make(events, true, pause, WidgetSnapshot::Colors::ember(), now);
}

std::vector<std::string> idsIn(const WidgetSnapshot& snapshot) {
  std::vector<std::string> ids;
  for (const auto& meeting : snapshot.meetings)
    ids.push_back(meeting.id);
  return ids;
}

// A fixture meeting with its title replaced, for the tests that order by title.
MeetingEvent titled(std::string id, std::string title, Date start) {
  MeetingEvent event = meeting(std::move(id), start);
  event.title = std::move(title);
  return event;
}

}  // namespace

TEST(WidgetSnapshotTest, KeepsTimedMeetingsThatHaveNotEnded) {
  // The two starts are one second apart and straddle the cut at now: the first is dropped and the
  // second kept, so a meeting whose end equals now counts as ended. All-day events and reminders
  // are dropped even when they are upcoming.
  MeetingEvent endsNow = meeting("ends-now", kNow - 1800);
  MeetingEvent endsLater = meeting("running", kNow - 1799);
  MeetingEvent allDay = meeting("all-day", kNow + 600);
  allDay.isAllDay = true;
  MeetingEvent reminder = meeting("reminder", kNow + 600);
  reminder.isReminder = true;
  EXPECT_EQ(idsIn(makeFrom({endsNow, endsLater, allDay, reminder})), std::vector<std::string>{"running"});
}

TEST(WidgetSnapshotTest, SortsByStartThenTitleAndKeepsEight) {
  std::vector<MeetingEvent> events;
  // Nine meetings 600 seconds apart, added latest first, so the kept order cannot come from input
  // order.
  for (int index = 9; index >= 1; --index)
    events.push_back(meeting("m" + std::to_string(index), kNow + index * 600.0));
  // Same start: by title, a decomposed "é" sorting as the composed one; equal titles keep
  // their input order.
  events.push_back(titled("b2", "Beta", kNow + 60));
  events.push_back(titled("a", "Cafe\xCC\x81", kNow + 60));
  events.push_back(titled("c", "Cafez", kNow + 60));
  events.push_back(titled("b1", "Beta", kNow + 60));
  events.push_back(titled("z", "Alpha", kNow + 60));
  WidgetSnapshot snapshot = makeFrom(events);
  // The five at kNow + 60 come first: Alpha, the two Betas in input order, then Cafez before the
  // decomposed Café, which raw byte order would put first because its fourth letter is a plain e.
  // Only three of the nine later meetings fit into the eight kept.
  EXPECT_EQ(idsIn(snapshot), (std::vector<std::string>{"z", "b2", "b1", "c", "a", "m1", "m2", "m3"}));

  // Only the nine m-meetings: m1 to m8 survive, and m9, the latest, is the one cut.
  std::vector<MeetingEvent> nine(events.begin(), events.begin() + 9);
  EXPECT_EQ(makeFrom(nine).meetings.size(), 8u);
  EXPECT_EQ(makeFrom(nine).meetings.back().id, "m8");
}

TEST(WidgetSnapshotTest, FillsServicePlaceAndColour) {
  MeetingEvent video = meeting("video", kNow + 600);
  video.joinLink = videoLink();
  video.location = "1 Main Street, Springfield";
  video.calendarColorHex = "#2F7CF6";
  MeetingEvent room = meeting("room", kNow + 700);
  room.location = "Room 4, 1 Main Street";
  MeetingEvent phone = meeting("phone", kNow + 800);
  phone.location = "+1 555 0100";
  MeetingEvent link = meeting("link", kNow + 900);
  link.location = "https://example.com/room";

  WidgetSnapshot snapshot = makeFrom({video, room, phone, link});
  ASSERT_EQ(snapshot.meetings.size(), 4u);
  // A meeting with a join link gets a service name and its location is not carried as place; the
  // calendar colour passes through, and the title comes from the fixture.
  EXPECT_EQ(snapshot.meetings[0], (WidgetSnapshot::Meeting{"video", "Meeting video", video.start, video.end, "Zoom",
                                                           std::nullopt, "#2F7CF6"}));
  EXPECT_EQ(snapshot.meetings[1].place, "Room 4, 1 Main Street");
  EXPECT_EQ(snapshot.meetings[1].joinService, std::nullopt);
  // A location that is a phone number or a web address is not shown as a place either.
  EXPECT_EQ(snapshot.meetings[2].place, std::nullopt);
  EXPECT_EQ(snapshot.meetings[3].place, std::nullopt);
}

TEST(WidgetSnapshotTest, KeepsThePauseOnlyWhileItLiesAhead) {
  // A pause that ends exactly now is already over, while one ending a second later is kept;
  // writtenAt records the now that make was given.
  EXPECT_EQ(makeFrom({}, kNow).pausedUntil, std::nullopt);
  EXPECT_EQ(makeFrom({}, kNow + 1).pausedUntil, kNow + 1);
  EXPECT_EQ(makeFrom({}, kNow + 1).writtenAt, kNow);
}

TEST(WidgetSnapshotTest, ShowsTheSameIgnoresOnlyTheWritingTime) {
  std::vector<MeetingEvent> events = {meeting("a", kNow + 3600)};
  WidgetSnapshot first = makeFrom(events);
  WidgetSnapshot minuteLater = makeFrom(events, std::nullopt, kNow + 60);
  // Only writtenAt differs, so equality fails while showsTheSame holds; changing a meeting's
  // colour makes them differ in what is shown.
  EXPECT_TRUE(minuteLater.showsTheSame(first));
  EXPECT_NE(minuteLater, first);

  events[0].calendarColorHex = "#2FA36B";
  EXPECT_FALSE(makeFrom(events, std::nullopt, kNow + 60).showsTheSame(first));
}

TEST(WidgetSnapshotTest, EncodesSecondsSince1970AndLeavesAbsentKeysOut) {
  WidgetSnapshot snapshot;
  // The default colours are kept, and the fractional second must survive as a JSON number.
  snapshot.writtenAt = Date::fromUnix(1773046800.25);
  snapshot.hasCalendarAccess = true;
  snapshot.meetings = {{"a", "Weekly sync", Date::fromUnix(1773050400), Date::fromUnix(1773052200), std::nullopt,
                        std::nullopt, std::nullopt}};
  // Read back as generic JSON to check the layout: dates are Unix seconds, and unset optional
  // fields are left out instead of being written as null.
  Json json = *json::parse(snapshot.encoded());
  EXPECT_EQ(json["writtenAt"].get<double>(), 1773046800.25);
  EXPECT_FALSE(json.contains("pausedUntil"));
  EXPECT_EQ(json["colors"]["onAccent"], "#1A0A05");
  EXPECT_EQ(json["meetings"][0]["start"], 1773050400);
  EXPECT_FALSE(json["meetings"][0].contains("joinService"));
  EXPECT_FALSE(json["meetings"][0].contains("place"));
  EXPECT_FALSE(json["meetings"][0].contains("colorHex"));
  EXPECT_EQ(WidgetSnapshot::decode(snapshot.encoded()), snapshot);
}

TEST(WidgetSnapshotTest, RoundTripsEveryFieldAndAnEmptyList) {
  // Exercises escaping and precision together: an id with a pipe and spaces, a half-second start,
  // a non-ASCII location and a pause an hour ahead.
  MeetingEvent video = meeting("id | with spaces", kNow + 600.5);
  video.joinLink = videoLink();
  video.calendarColorHex = "#2F7CF6";
  MeetingEvent room = meeting("room", kNow + 900);
  room.location = "Corner Caf\xC3\xA9";
  WidgetSnapshot full = makeFrom({video, room}, kNow + 3600);
  EXPECT_EQ(WidgetSnapshot::decode(full.encoded()), full);

  WidgetSnapshot none = makeFrom({});
  // An empty meeting list is still written, as an empty array, because decode refuses a file
  // without the meetings key.
  EXPECT_EQ(Json(*json::parse(none.encoded()))["meetings"], Json::array());
  EXPECT_EQ(WidgetSnapshot::decode(none.encoded()), none);
}

TEST(WidgetSnapshotTest, ReadsOrRefusesFiles) {
  // The four colour members that decode needs; the case of a missing colour member drops one of
  // them.
  const std::string colors =
      R"("colors":{"background":"#0B1020","accent":"#FF5A36","highlight":"#FFB04D","onAccent":"#1A0A05"})";
  const std::string head = R"({"writtenAt":1773046800,"hasCalendarAccess":true,)";
  const std::string meeting = R"({"id":"a","title":"T","start":1773050400,"end":1773052200})";
  struct Case {
    const char* name;
    std::string text;
    bool reads;
  };
  // Explicit nulls and unknown keys are accepted. Missing colours or colour members, a meeting
  // without end, a wrongly typed field, a missing meetings key, a non-object or invalid JSON each
  // refuse the whole file, so one bad meeting loses the good ones too.
  const std::vector<Case> cases = {
      {"minimal", head + colors + R"(,"meetings":[)" + meeting + "]}", true},
      {"nulls read as absent",
       head + colors + R"(,"pausedUntil":null,"meetings":[{"id":"a","title":"T","start":1,"end":2,"place":null}]})",
       true},
      {"unknown keys ignored", head + colors + R"(,"meetings":[],"extra":[1,2]})", true},
      {"no colors", head + R"("meetings":[]})", false},
      {"colour missing a member",
       head + R"("colors":{"background":"#0B1020","accent":"#FF5A36","highlight":"#FFB04D"},"meetings":[]})", false},
      {"meeting without end", head + colors + R"(,"meetings":[{"id":"a","title":"T","start":1}]})", false},
      {"one bad meeting among good ones",
       head + colors + R"(,"meetings":[)" + meeting + R"(,{"id":"b","title":7,"start":1,"end":2}]})", false},
      {"no meetings key", head + colors + "}", false},
      {"date as text", R"({"writtenAt":"1773046800","hasCalendarAccess":true,)" + colors + R"(,"meetings":[]})", false},
      {"access as number", R"({"writtenAt":1,"hasCalendarAccess":1,)" + colors + R"(,"meetings":[]})", false},
      {"not an object", "[]", false},
      {"not JSON", "{", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidgetSnapshot::decode(c.text).has_value(), c.reads) << c.name;

  // The minimal file omits every optional key, and each one reads back as nullopt.
  auto minimal = WidgetSnapshot::decode(cases[0].text);
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->meetings[0].joinService, std::nullopt);
  EXPECT_EQ(minimal->meetings[0].place, std::nullopt);
  EXPECT_EQ(minimal->meetings[0].colorHex, std::nullopt);
  EXPECT_EQ(minimal->pausedUntil, std::nullopt);
}
