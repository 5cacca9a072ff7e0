/*
 * WatchSnapshot::make turns planned calendar alerts, attention alerts, an optional quick timer
 * with its event id, alert settings and the current time into meetings, waiting alerts, a timer
 * end, a pause and a look. The queries upcoming, next, timeline, isStale and isCountingDown then
 * run on snapshots built by hand. dropMeeting and dropWaiting edit a snapshot, and encoded and
 * decode carry it as JSON. The helpers below build plan entries, attention alerts and stored
 * meetings so each rule can be tested alone.
 */
#include "core/companion/WatchSnapshot.h"

#include "core/base/Text.h"
#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

// Reference instant for make and for the queries; other times in the cases are stated relative to
// it.
const Date kNow = at(9, 0);

// The alert time is leadSeconds before the start, so two calls with different leads give duplicate
// entries for one event.
PlannedAlert alertFor(const MeetingEvent& event, double leadSeconds = 60) {
  return {event, event.start - leadSeconds, CalendarAlertStyle::fullScreen};
}

// Uses no attention alerts, no timer and default settings, leaving the plan as the only input.
WatchSnapshot makeFrom(const std::vector<PlannedAlert>& plan, Date now = kNow) {
  return WatchSnapshot::make(plan, {}, std::nullopt, std::nullopt, AlertSettings{}, now);
}

std::vector<std::string> meetingIDs(const std::vector<WatchSnapshot::Meeting>& meetings) {
  std::vector<std::string> ids;
  for (const auto& meeting : meetings)
    ids.push_back(meeting.id);
  return ids;
}

// The title repeats the id so entries can be told apart; the kind defaults to question.
AttentionAlert attention(std::string id, Date createdAt, AttentionAlert::Kind kind = AttentionAlert::Kind::question) {
  AttentionAlert alert;
  alert.id = std::move(id);
  alert.source = "Claude";
  alert.kind = kind;
  alert.title = "Title " + alert.id;
  alert.body = "Body";
  alert.createdAt = createdAt;
  return alert;
}

/// "HH:MM" in UTC; the application passes the user's short time style.
std::string clockText(Date date) {
  LocalDateTime local = utc().components(date);
  char buffer[8];
  // Taking each field modulo 100 keeps hours and minutes to two digits, so "HH:MM" and its
  // terminator fit the eight-byte buffer.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", local.hour % 100, local.minute % 100);
  return buffer;
}

// Builds a snapshot meeting directly, bypassing make. Timers end at their start, others run 1800
// seconds, and the alert comes 60 seconds before the start.
WatchSnapshot::Meeting storedMeeting(std::string id, Date start, bool isTimer = false) {
  WatchSnapshot::Meeting meeting;
  meeting.id = std::move(id);
  meeting.title = "T";
  meeting.start = start;
  meeting.end = isTimer ? start : start + 1800;
  meeting.alertAt = start - 60;
  meeting.calendarName = "Work";
  meeting.isTimer = isTimer;
  return meeting;
}

}  // namespace

// Meetings come out in start order. Of the two entries for event a, the first in plan order
// survives, so alertAt is the 9:58 snooze, not the 9:59 original.
TEST(WatchSnapshot, OneMeetingPerEventFromItsFirstSortedEntry) {
  MeetingEvent event = meeting("a", at(10, 0));
  PlannedAlert snoozed{event, at(9, 58), CalendarAlertStyle::fullScreen};
  PlannedAlert original{event, at(9, 59), CalendarAlertStyle::bannerOnly};
  MeetingEvent other = meeting("b", at(9, 30));
  auto snapshot = makeFrom({snoozed, alertFor(other), original});
  EXPECT_EQ(meetingIDs(snapshot.meetings), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(snapshot.meetings[1].alertAt, at(9, 58)) << "the earlier plan entry wins a tie of start and id";
}

// Fifteen events ten minutes apart, each entered twice, shrink to fifteen distinct meetings and
// then to the twelve earliest, m100 through m111.
TEST(WatchSnapshot, TwelveMeetingsAtMostAndDuplicatesTakeNoPlace) {
  std::vector<PlannedAlert> plan;
  for (int i = 0; i < 15; ++i) {
    MeetingEvent event = meeting("m" + std::to_string(100 + i), at(10, 0) + 600.0 * i);
    plan.push_back(alertFor(event));
    plan.push_back(alertFor(event, 30));
  }
  auto snapshot = makeFrom(plan);
  ASSERT_EQ(snapshot.meetings.size(), 12u);
  EXPECT_EQ(snapshot.meetings.front().id, "m100");
  EXPECT_EQ(snapshot.meetings.back().id, "m111");
}

TEST(WatchSnapshot, TakesTimedMeetingsThatHaveNotEndedWithinTheHorizon) {
  struct Case {
    const char* name;
    MeetingEvent event;
    bool taken;
  };
  MeetingEvent allDay = meeting("allday", at(0, 0), 24 * 60);
  allDay.isAllDay = true;
  // A meeting is taken if it is not all-day, ends after now and starts at most 129600 seconds
  // ahead. The one from 8:30 lasting 30 minutes ends exactly at kNow and is left out, while one
  // begun at 8:45 is kept.
  const Case cases[] = {
      {"all-day", allDay, false},
      {"ended", meeting("ended", at(8, 0), 60), false},
      {"ends now", meeting("endsNow", at(8, 30), 30), false},
      {"under way", meeting("running", at(8, 45), 30), true},
      {"exactly 36 h ahead", meeting("edge", kNow + 129600), true},
      {"36 h and 1 s ahead", meeting("beyond", kNow + 129601), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(makeFrom({alertFor(c.event)}).meetings.size(), c.taken ? 1u : 0u) << c.name;
}

TEST(WatchSnapshot, MeetingCarriesServiceOrPhysicalPlace) {
  MeetingEvent video = meeting("video", at(10, 0));
  video.joinLink = videoLink();
  video.location = "Room 4";
  MeetingEvent room = meeting("room", at(11, 0));
  room.location = "Room 4";
  MeetingEvent phone = meeting("phone", at(12, 0));
  phone.location = "https://example.com/call";
  // A join link supplies the service, and then the location is not carried as place. A plain
  // location becomes place, and a location that is a web link gives no place.
  auto snapshot = makeFrom({alertFor(video), alertFor(room), alertFor(phone)});
  ASSERT_EQ(snapshot.meetings.size(), 3u);

  // Fields run id, title, start, end, alertAt, service, place, calendarName, isTimer. alertAt is
  // 60 seconds before the start, from alertFor's default lead.
  WatchSnapshot::Meeting expectedVideo{"video", "Meeting video", at(10, 0), at(10, 30), at(9, 59),
                                       "Zoom",  std::nullopt,    "Work",    false};
  EXPECT_EQ(snapshot.meetings[0], expectedVideo);
  EXPECT_EQ(snapshot.meetings[1].service, std::nullopt);
  EXPECT_EQ(snapshot.meetings[1].place, "Room 4");
  EXPECT_EQ(snapshot.meetings[2].place, std::nullopt);
}

TEST(WatchSnapshot, TimerEntryEndsAtItsStart) {
  MeetingEvent timerEvent = meeting("timer", at(9, 20));
  MeetingEvent other = meeting("other", at(10, 0));
  QuickTimer timer{at(9, 20), 20};
  // The plan entry whose event id matches the given timer id becomes the timer entry, ending at
  // its start. timeRange takes the clock formatter and writes "Ends at" for the timer and "start
  // to end" for a meeting.
  auto snapshot = WatchSnapshot::make({alertFor(timerEvent, 0), alertFor(other)}, {}, timer, std::string("timer"),
                                      AlertSettings{}, kNow);
  ASSERT_EQ(snapshot.meetings.size(), 2u);
  const auto& entry = snapshot.meetings[0];
  EXPECT_TRUE(entry.isTimer);
  EXPECT_EQ(entry.end, entry.start);
  EXPECT_EQ(entry.timeRange(clockText), "Ends at 09:20");
  EXPECT_FALSE(snapshot.meetings[1].isTimer);
  EXPECT_EQ(snapshot.meetings[1].timeRange(clockText), "10:00 to 10:30");
  EXPECT_EQ(snapshot.timerEndsAt, at(9, 20));
}

TEST(WatchSnapshot, WaitingListsTheTenNewestOpenAlertsOnOneLine) {
  std::vector<AttentionAlert> alerts;
  // Twelve question alerts are made 12 down to 1 minutes before now, plus one done alert. The done
  // one is not listed, the order is newest first, and the two oldest, w10 and w11, fall past the
  // limit of ten.
  for (int i = 0; i < 12; ++i)
    alerts.push_back(attention("w" + std::to_string(10 + i), kNow - 60.0 * (12 - i)));
  alerts.push_back(attention("finished", kNow, AttentionAlert::Kind::done));
  auto snapshot = WatchSnapshot::make({}, alerts, std::nullopt, std::nullopt, AlertSettings{}, kNow);
  ASSERT_EQ(snapshot.waiting.size(), 10u);
  EXPECT_EQ(snapshot.waiting.front().id, "w21");
  EXPECT_EQ(snapshot.waiting.back().id, "w12");
  EXPECT_EQ(snapshot.waiting.front(), (WatchSnapshot::Waiting{"w21", "Claude", "Title w21", "Body", kNow - 60}));

  struct Case {
    std::string body;
    std::string expected;
  };
  std::string flags;
  for (int i = 0; i < 500; ++i)
    flags += "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // one flag, two code points
  // Every whitespace run in a waiting body becomes one space, the ends are trimmed, and the body
  // is cut to 400 characters with no ellipsis. A flag counts as one character though it is two
  // code points and eight bytes, so 400 flags are kept. 398 a's plus "\nbcd" become 398 a's, a
  // space and "b".
  const Case cases[] = {
      {std::string(500, 'x'), std::string(400, 'x')},
      {flags, flags.substr(0, 400 * 8)},
      {"  first line \n\n\tsecond\r\nthird  ", "first line second third"},
      {std::string(398, 'a') + "\nbcd", std::string(398, 'a') + " b"},
  };
  for (const Case& c : cases) {
    AttentionAlert alert = attention("x", kNow);
    alert.body = c.body;
    auto cut = WatchSnapshot::make({}, {alert}, std::nullopt, std::nullopt, AlertSettings{}, kNow);
    ASSERT_EQ(cut.waiting.size(), 1u);
    EXPECT_EQ(cut.waiting[0].body, c.expected);
    EXPECT_LE(text::characterCount(cut.waiting[0].body), WatchSnapshot::maxBodyCharacters);
  }
}

TEST(WatchSnapshot, CarriesOnlyAPauseStillAheadAndTheLook) {
  struct Case {
    std::optional<Date> pausedUntil;
    std::optional<Date> carried;
  };
  // The pause is carried only while strictly ahead of now, so kNow itself drops it, and isPaused
  // follows. look and madeAt are copied in every case.
  const Case cases[] = {
      {std::nullopt, std::nullopt}, {kNow - 1, std::nullopt}, {kNow, std::nullopt}, {kNow + 1, kNow + 1}};
  for (const Case& c : cases) {
    AlertSettings settings;
    settings.pausedUntil = c.pausedUntil;
    settings.look = Look::moss;
    auto snapshot = WatchSnapshot::make({}, {}, std::nullopt, std::nullopt, settings, kNow);
    EXPECT_EQ(snapshot.pausedUntil, c.carried);
    EXPECT_EQ(snapshot.isPaused(kNow), c.carried.has_value());
    EXPECT_EQ(snapshot.look, Look::moss);
    EXPECT_EQ(snapshot.madeAt, kNow);
    EXPECT_EQ(snapshot.timerEndsAt, std::nullopt);
  }
}

TEST(WatchSnapshot, UpcomingAndNext) {
  WatchSnapshot snapshot;
  // Stored order is timer (9:00, ends at once), started (8:50 to 9:20) and later (10:00 to 10:30).
  // upcoming keeps a meeting until its end or 300 seconds after its start, whichever is later, so
  // timer leaves at 9:05 and started at 9:20. It keeps stored order, which puts timer ahead of the
  // earlier-starting started.
  snapshot.meetings = {storedMeeting("timer", at(9, 0), true), storedMeeting("started", at(8, 50)),
                       storedMeeting("later", at(10, 0))};
  struct Case {
    Date now;
    std::vector<std::string> upcoming;
    std::optional<std::string> next;
  };
  const Case cases[] = {
      {at(8, 55), {"timer", "started", "later"}, "timer"},
      {at(8, 55, 1), {"timer", "started", "later"}, "timer"},
      {at(9, 4, 59), {"timer", "started", "later"}, "timer"},
      {at(9, 5), {"started", "later"}, "later"},
      {at(9, 19, 59), {"started", "later"}, "later"},
      {at(9, 20), {"later"}, "later"},
      {at(10, 30), {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(meetingIDs(snapshot.upcoming(c.now)), c.upcoming) << clockText(c.now);
    // In each case next is the first stored meeting that is still ahead or began less than 300
    // seconds ago. That is why started, begun at 8:50, is never next here. It is also why single
    // leaves next at 9:05 while still in upcoming.
    auto next = snapshot.next(c.now);
    EXPECT_EQ(next ? std::optional<std::string>(next->id) : std::nullopt, c.next) << clockText(c.now);
  }
  // A meeting stays next for five minutes after it started, even while it runs on.
  EXPECT_EQ(snapshot.next(at(8, 54, 59))->id, "timer");
  WatchSnapshot single;
  single.meetings = {storedMeeting("m", at(9, 0))};
  EXPECT_EQ(single.next(at(9, 4, 59))->id, "m");
  EXPECT_EQ(single.next(at(9, 5)), std::nullopt);
  EXPECT_EQ(single.upcoming(at(9, 5)).size(), 1u);
}

// The expected dates fit one rule: now, plus for each meeting the hour before its start if still
// ahead and 300 seconds after its start, merged and sorted.
TEST(WatchSnapshot, TimelineHoldsTheMomentsTheFaceChanges) {
  WatchSnapshot empty;
  EXPECT_EQ(empty.timeline(kNow), (std::vector<Date>{kNow}));

  WatchSnapshot soon;
  soon.meetings = {storedMeeting("m", kNow + 1800)};
  // The hour mark of a meeting 1800 seconds away is already past, so only start plus 300 is added.
  EXPECT_EQ(soon.timeline(kNow), (std::vector<Date>{kNow, kNow + 1800 + 300}));

  WatchSnapshot two;
  two.meetings = {storedMeeting("a", kNow + 7200), storedMeeting("b", kNow + 3600), storedMeeting("c", kNow + 7200)};
  // b's hour mark is now itself, so b adds only 3900, and a and c share 3600 and 7500.
  EXPECT_EQ(two.timeline(kNow), (std::vector<Date>{kNow, kNow + 3600, kNow + 3900, kNow + 7500}));
}

TEST(WatchSnapshot, StaleAfterTwelveHoursAndCountdownWithinTheHour) {
  WatchSnapshot snapshot;
  snapshot.madeAt = kNow;
  // A snapshot is stale only when more than 43200 seconds past madeAt. Exactly twelve hours is not
  // stale, and neither is one apparently made in the future.
  EXPECT_FALSE(snapshot.isStale(kNow + 43200));
  EXPECT_TRUE(snapshot.isStale(kNow + 43200.5));
  EXPECT_FALSE(snapshot.isStale(kNow - 100));

  auto meeting = storedMeeting("m", kNow + 3600);
  // Counting down starts 3600 seconds before the start, fails one second earlier, and continues
  // after the meeting has begun.
  EXPECT_TRUE(WatchSnapshot::isCountingDown(meeting, kNow));
  EXPECT_FALSE(WatchSnapshot::isCountingDown(meeting, kNow - 1));
  EXPECT_TRUE(WatchSnapshot::isCountingDown(meeting, kNow + 7200)) << "started";
}

// sameContent compares everything except madeAt. Snapshots made 30 seconds apart differ under ==
// yet match in content, until the look changes.
TEST(WatchSnapshot, SameContentIgnoresTheMakingTime) {
  std::vector<PlannedAlert> plan = {alertFor(meeting("a", at(10, 0)))};
  auto first = makeFrom(plan, kNow);
  auto second = makeFrom(plan, kNow + 30);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.sameContent(second));
  second.look = Look::plum;
  EXPECT_FALSE(first.sameContent(second));
}

TEST(WatchSnapshot, DropRemovesEveryEntryWithTheID) {
  WatchSnapshot snapshot;
  snapshot.meetings = {storedMeeting("a", kNow), storedMeeting("b", kNow), storedMeeting("a", kNow + 60),
                       storedMeeting("c", kNow)};
  snapshot.waiting = {{"x", "s", "t", "b", kNow}, {"y", "s", "t", "b", kNow}};
  // dropMeeting removes every entry with the id, keeps the rest in order and ignores an unknown
  // id. dropWaiting does the same for waiting entries.
  snapshot.dropMeeting("a");
  snapshot.dropMeeting("unknown");
  EXPECT_EQ(meetingIDs(snapshot.meetings), (std::vector<std::string>{"b", "c"}));
  snapshot.dropWaiting("x");
  ASSERT_EQ(snapshot.waiting.size(), 1u);
  EXPECT_EQ(snapshot.waiting[0].id, "y");
}

TEST(WatchSnapshot, WhereLinePrefersTheService) {
  auto meeting = storedMeeting("m", kNow);
  // whereLine prefers the service ("on ...") over the place ("at ...") and is empty when neither
  // is set.
  EXPECT_EQ(meeting.whereLine(), std::nullopt);
  meeting.place = "Room 4";
  EXPECT_EQ(meeting.whereLine(), "at Room 4");
  meeting.service = "Zoom";
  EXPECT_EQ(meeting.whereLine(), "on Zoom");
}

TEST(WatchSnapshot, JsonRoundTripsWithUnixSecondsAndNoNulls) {
  WatchSnapshot snapshot;
  snapshot.meetings = {storedMeeting("timer", Date::fromUnix(1773050400), true),
                       storedMeeting("m", Date::fromUnix(1773054000.5))};
  snapshot.meetings[1].service = "Zoom";
  snapshot.meetings[1].place = "Room \"4\" \xC3\xA9";
  snapshot.waiting = {{"w", "Codex", "Done?", "Line", Date::fromUnix(1773046000.25)}};
  snapshot.timerEndsAt = Date::fromUnix(1773050400);
  snapshot.pausedUntil = Date::fromUnix(1773060000);
  snapshot.look = Look::graphite;
  snapshot.madeAt = Date::fromUnix(1773046800);

  // Dates are written as Unix seconds keeping fractions and the look as its lower-case name. Unset
  // optionals are left out rather than written as null, and both forms must decode back equal.
  std::string data = snapshot.encoded();
  EXPECT_EQ(WatchSnapshot::decode(data), snapshot);
  auto json = *json::parse(data);
  EXPECT_EQ(json["madeAt"], 1773046800);
  EXPECT_EQ(json["look"], "graphite");
  EXPECT_EQ(json["meetings"][1]["start"], 1773054000.5);

  WatchSnapshot bare;
  bare.madeAt = Date::fromUnix(1773046800);
  bare.meetings = {storedMeeting("m", Date::fromUnix(1773054000))};
  std::string bareData = bare.encoded();
  EXPECT_EQ(bareData.find("null"), std::string::npos);
  EXPECT_EQ(bareData.find("pausedUntil"), std::string::npos);
  EXPECT_EQ(bareData.find("service"), std::string::npos);
  EXPECT_EQ(WatchSnapshot::decode(bareData), bare);
}

TEST(WatchSnapshot, ReadingAcceptsNullOptionalsAndFailsOnAnythingElseMalformed) {
  const std::string meetingJson =
      R"({"id":"m","title":"T","start":100,"end":200,"alertAt":40,"calendarName":"Work","isTimer":false)";
  // Wraps one complete meeting and one complete waiting entry, with text slotted in at the
  // meeting's end and at top level, so each failing case changes one thing.
  auto snapshotWith = [&](const std::string& meetingTail, const std::string& tail) {
    return R"({"meetings":[)" + meetingJson + meetingTail +
           R"(}],"waiting":[{"id":"w","source":"s","title":"t","body":"b","createdAt":5}])" + tail + "}";
  };
  auto decoded = WatchSnapshot::decode(
      snapshotWith(R"(,"service":null,"place":null,"extra":1)",
                   R"(,"look":"moss","madeAt":7,"pausedUntil":null,"timerEndsAt":null,"other":[])"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->look, Look::moss);
  EXPECT_EQ(decoded->madeAt, Date::fromUnix(7));
  EXPECT_EQ(decoded->pausedUntil, std::nullopt);
  EXPECT_EQ(decoded->meetings[0].start, Date::fromUnix(100));
  EXPECT_EQ(decoded->waiting[0].createdAt, Date::fromUnix(5));

  // decode accepts null optionals and ignores unknown members. It fails on a missing or mistyped
  // required member, an unknown or wrongly cased look, or a number too large to hold such as
  // 1e999. meetings that is not an array, a missing waiting list, an incomplete meeting or a
  // waiting entry without a body also fail.
  const std::string failing[] = {
      "",
      "not json",
      "[]",
      snapshotWith("", R"(,"look":"teal","madeAt":7)"),
      snapshotWith("", R"(,"look":"Moss","madeAt":7)"),
      snapshotWith("", R"(,"look":1,"madeAt":7)"),
      snapshotWith("", R"(,"madeAt":7)"),
      snapshotWith("", R"(,"look":"moss")"),
      snapshotWith("", R"(,"look":"moss","madeAt":"7")"),
      snapshotWith("", R"(,"look":"moss","madeAt":7,"pausedUntil":"soon")"),
      snapshotWith("", R"(,"look":"moss","madeAt":1e999)"),
      snapshotWith(R"(,"service":3)", R"(,"look":"moss","madeAt":7)"),
      snapshotWith(R"(,"isTimer":"no")", R"(,"look":"moss","madeAt":7)"),
      R"({"meetings":[],"look":"moss","madeAt":7})",
      R"({"meetings":{},"waiting":[],"look":"moss","madeAt":7})",
      R"({"meetings":[{"id":"m"}],"waiting":[],"look":"moss","madeAt":7})",
      R"({"meetings":[],"waiting":[{"id":"w","source":"s","title":"t","createdAt":5}],"look":"moss","madeAt":7})",
  };
  for (const std::string& data : failing)
    EXPECT_EQ(WatchSnapshot::decode(data), std::nullopt) << data;
}
