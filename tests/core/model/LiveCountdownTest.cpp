/*
 * Tests how LiveCountdown picks the one upcoming meeting that gets a countdown, what content it
 * builds for it, and how LiveCountdown::change compares the content on screen with the content
 * wanted. It also checks that content survives a JSON round trip and hashes consistently with
 * equality. Helpers build each meeting at a fixed offset from kNow, give it a planned alert, and
 * feed the plan to LiveCountdown::next. The change cases pass in the current content, the wanted
 * content and an optional dismissed meeting id, and compare the returned change.
 */
#include "core/model/LiveCountdown.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace pondrel;

namespace {

// Fixed reference instant, so every start and end is an exact offset in seconds and no test
// depends on the real clock.
const Date kNow{780'000'000};

// Meeting starting startsIn seconds after kNow and lasting 1800 s, so startsIn 600 gives an end of
// kNow + 2400, as checked further down.
MeetingEvent meeting(std::string id, double startsIn) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = "Review";
  event.start = kNow + startsIn;
  event.end = event.start + 1800;
  event.calendarID = "work";
  return event;
}

// Gives each event a full-screen planned alert that fires 60 s before the event starts.
std::vector<PlannedAlert> planOf(const std::vector<MeetingEvent>& events) {
  std::vector<PlannedAlert> plan;
  for (const auto& event : events)
    plan.push_back({event, event.start - 60, CalendarAlertStyle::fullScreen});
  return plan;
}

LiveCountdownContent content(std::string id, double startsIn) {
  // Only called with one meeting that starts within the day ahead, for which next returns content.
  return *LiveCountdown::next(planOf({meeting(std::move(id), startsIn)}), kNow, Look::moss);
}

}  // namespace

TEST(LiveCountdown, NextSkipsRemindersAllDayAndStartedMeetings) {
  MeetingEvent reminder = meeting("r", 600);
  reminder.isReminder = true;
  MeetingEvent allDay = meeting("d", 600);
  allDay.isAllDay = true;
  MeetingEvent started = meeting("s", -60);
  MeetingEvent startsNow = meeting("n", 0);
  // All four are rejected: a reminder, an all-day event, one that started 60 s ago, and one
  // starting exactly at now, which counts as already started. An empty plan also yields nothing.
  EXPECT_FALSE(LiveCountdown::next(planOf({reminder, allDay, started, startsNow}), kNow, Look::ember));
  EXPECT_FALSE(LiveCountdown::next({}, kNow, Look::ember));
}

TEST(LiveCountdown, NextLooksAheadOneDay) {
  // The default look-ahead is 86400 s and includes its bound: a start at exactly +86400 qualifies,
  // but +86401 and +25 h do not.
  EXPECT_FALSE(LiveCountdown::next(planOf({meeting("far", 25 * 3600)}), kNow, Look::ember));
  EXPECT_TRUE(LiveCountdown::next(planOf({meeting("edge", 86400)}), kNow, Look::ember));
  EXPECT_FALSE(LiveCountdown::next(planOf({meeting("edge", 86401)}), kNow, Look::ember));
  // The sixth argument, 26 hours, widens the look-ahead so the meeting 25 hours away qualifies.
  EXPECT_TRUE(LiveCountdown::next(planOf({meeting("far", 25 * 3600)}), kNow, Look::ember, 900, 26 * 3600));
}

TEST(LiveCountdown, NextPicksEarliestStartThenSmallerId) {
  // "b" and "a" tie at +600 s and "later" starts 300 s after them, so the tie is broken by the
  // smaller id and "a" wins.
  auto chosen =
      LiveCountdown::next(planOf({meeting("b", 600), meeting("later", 900), meeting("a", 600)}), kNow, Look::plum);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->eventID, "a");
  EXPECT_EQ(chosen->look, Look::plum);
  // With the default arguments the content becomes visible 900 s before the start: kNow + 600 -
  // 900, which is already 300 s in the past.
  EXPECT_EQ(chosen->showFrom, kNow + 600 - 900);
  EXPECT_EQ(chosen->title, "Review");
  EXPECT_EQ(chosen->end, kNow + 2400);
}

// With a join link the service name is shown and the place is hidden even though a location is
// set. Without one, the location becomes the place and the content cannot be joined.
TEST(LiveCountdown, ServiceOrPlace) {
  MeetingEvent online = meeting("online", 600);
  online.location = "1 Infinite Loop, Cupertino, CA 95014";
  online.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/1")};
  auto onlineContent = LiveCountdown::next(planOf({online}), kNow, Look::ember);
  EXPECT_EQ(onlineContent->service, "Zoom");
  EXPECT_FALSE(onlineContent->place);
  EXPECT_TRUE(onlineContent->canJoin());

  MeetingEvent office = online;
  office.joinLink.reset();
  auto officeContent = LiveCountdown::next(planOf({office}), kNow, Look::ember);
  EXPECT_EQ(officeContent->place, office.location);
  EXPECT_FALSE(officeContent->canJoin());

  // Locations that look like a web link or a phone number become neither a service nor a place.
  for (const char* location : {"https://example.com/map", "+1 (555) 010-9999"}) {
    MeetingEvent other = office;
    other.location = location;
    auto otherContent = LiveCountdown::next(planOf({other}), kNow, Look::ember);
    EXPECT_FALSE(otherContent->service);
    EXPECT_FALSE(otherContent->place) << location;
  }
}

TEST(LiveCountdown, Changes) {
  LiveCountdownContent showing = content("m1", 600);
  LiveCountdownContent retitled = showing;
  retitled.title = "Design review";
  retitled.showFrom = showing.showFrom + 60;  // already visible: keeps the old showFrom
  // The expected update carries the new title but keeps the showFrom of the content already on
  // screen.
  LiveCountdownContent retitledKept = retitled;
  retitledKept.showFrom = showing.showFrom;
  // Same id with the start moved an hour later. The table expects a replacement here rather than
  // an update.
  LiveCountdownContent moved = content("m1", 600 + 3600);
  LiveCountdownContent other = content("m2", 1200);

  struct Case {
    const char* name;
    std::optional<LiveCountdownContent> current, wanted;
    // Id of the meeting the user dismissed. Wanted content with that id is never started, and
    // wanting a dismissed meeting in place of the current one ends the current one.
    std::optional<std::string> dismissed;
    LiveCountdownChange expected;
  };
  // Cases: nothing wanted ends the countdown, identical content changes nothing, a changed title
  // updates in place, and a different start or a different meeting replaces. When the showing
  // meeting itself is dismissed but still wanted, the table expects no change.
  const Case cases[] = {
      {"nothing at all", std::nullopt, std::nullopt, std::nullopt, LiveCountdownChange::makeNone()},
      {"nothing wanted", showing, std::nullopt, std::nullopt, LiveCountdownChange::makeEnd()},
      {"start", std::nullopt, showing, std::nullopt, LiveCountdownChange::makeStart(showing)},
      {"dismissed not started", std::nullopt, showing, "m1", LiveCountdownChange::makeNone()},
      {"identical", showing, showing, std::nullopt, LiveCountdownChange::makeNone()},
      {"title changed", showing, retitled, std::nullopt, LiveCountdownChange::makeUpdate(retitledKept)},
      {"moved later", showing, moved, std::nullopt, LiveCountdownChange::makeReplace(moved)},
      {"other meeting", showing, other, std::nullopt, LiveCountdownChange::makeReplace(other)},
      {"other meeting dismissed", showing, other, "m2", LiveCountdownChange::makeEnd()},
      {"showing one dismissed", showing, showing, "m1", LiveCountdownChange::makeNone()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LiveCountdown::change(c.current, c.wanted, kNow, c.dismissed), c.expected) << c.name;
}

// In JSON, look is stored as its lower-case name and start as seconds since the reference. An
// absent place is left out entirely rather than written as null.
TEST(LiveCountdown, ContentJsonAndHashing) {
  LiveCountdownContent withService = content("m1", 600);
  withService.service = "Google Meet";
  Json stored = toJson(withService);
  EXPECT_EQ(stored["look"], "moss");
  EXPECT_EQ(stored["start"], (kNow + 600).sinceReference);
  EXPECT_FALSE(stored.contains("place"));
  LiveCountdownContent read;
  ASSERT_TRUE(fromJson(stored, read));
  EXPECT_EQ(read, withService);

  // Each of these six keys is required; removing any one of them makes fromJson fail.
  for (const char* key : {"eventID", "title", "start", "end", "look", "showFrom"}) {
    Json missing = stored;
    missing.erase(key);
    EXPECT_FALSE(fromJson(missing, read)) << key;
  }
  Json badLook = stored;
  // Look names are matched case-sensitively, so a capitalised name is rejected.
  badLook["look"] = "Moss";
  EXPECT_FALSE(fromJson(badLook, read));

  LiveCountdownContent plain = content("m1", 600);
  // The two copies of plain collapse into one entry, while withService differs only in its service
  // and stays separate. This shows that service takes part in both the hash and equality.
  std::unordered_set<LiveCountdownContent> set{withService, plain, plain};
  EXPECT_EQ(set.size(), 2u);
}
