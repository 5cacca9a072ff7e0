/*
 * Checks how a provider that wraps several calendar sources merges them. Events from all members
 * come back ordered by start, and a later member's copy of an earlier meeting is dropped. The
 * merged list is kept and handed out again until a member's list object changes. Access checks
 * stop at the first member that has access, while access requests go to every member. Calendars
 * are listed in member order, and member change notices reach the composite's own callback only
 * while it exists.
 */
#include "app/calendar/CompositeCalendarProvider.h"

#include "CalendarTestSupport.h"
#include "support/app/FakeCalendar.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using testing::FakeCalendar;
using testing::utc;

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
  for (const MeetingEvent& event : events)
    ids.push_back(event.id);
  return ids;
}

/// Four members without access until the test gives it.
struct Members {
  Members() {
    for (const auto& fake : fakes)
      fake->access = false;
  }
  std::vector<std::shared_ptr<FakeCalendar>> fakes{std::make_shared<FakeCalendar>(), std::make_shared<FakeCalendar>(),
                                                   std::make_shared<FakeCalendar>(), std::make_shared<FakeCalendar>()};
  // Converts each FakeCalendar pointer to the base type the composite takes, keeping member order
  // and sharing ownership with fakes.
  std::vector<std::shared_ptr<CalendarProviding>> all() const { return {fakes.begin(), fakes.end()}; }
};

const Date kNine = utc(2025, 3, 4, 9);
const Date kTen = utc(2025, 3, 4, 10);

TEST(CompositeCalendarProvider, LaterCopiesOfAMeetingAreDropped) {
  Members members;
  members.fakes[0]->stored = {meeting("google", "Weekly Sync", kNine, kTen)};
  // Only the first entry here is a copy of google: it has the same start and end, and its title is
  // equal once case and surrounding whitespace are ignored. The twins stay because they come from
  // one member, end-apart differs by 0.001 at its end, and inner-hyphen differs by its hyphen.
  members.fakes[1]->stored = {
      meeting("local-copy", "  weekly sync\n", kNine, kTen), meeting("own-twin-1", "Standup", kTen, kTen + 900),
      meeting("own-twin-2", "Standup", kTen, kTen + 900),    meeting("end-apart", "Weekly Sync", kNine, kTen + 0.001),
      meeting("inner-hyphen", "Weekly-Sync", kNine, kTen),   meeting("local-early", "Early", kNine - 3600, kNine),
  };
  // This has the same times as google but another title, so it is kept.
  members.fakes[2]->stored = {meeting("feed-same-start", "Other", kNine, kTen)};
  // This matches the twins from member 1 except in case, so it is dropped as a later copy.
  members.fakes[3]->stored = {meeting("reminder-copy", "standup", kTen, kTen + 900)};
  CompositeCalendarProvider composite(members.all());

  // Events are sorted by start only. At 9:00 the four follow member order and then list order, so
  // end-apart, which ends 0.001 later, still comes before inner-hyphen. The members' lack of
  // access does not keep their events out.
  EXPECT_EQ(idsOf(composite.events(utc(2025, 3, 1), utc(2025, 4, 1))),
            (std::vector<std::string>{"local-early", "google", "end-apart", "inner-hyphen", "feed-same-start",
                                      "own-twin-1", "own-twin-2"}));
}

/// A member that keeps its list, as the real sources do, until the test replaces it.
class KeptListSource : public FakeCalendar {
public:
  // Returns the same shared list object on each call, so the composite can tell an unchanged
  // member list by its pointer.
  EventList eventList(Date, Date) override { return list; }
  EventList list = std::make_shared<const std::vector<MeetingEvent>>();
};

TEST(CompositeCalendarProvider, TheMergedListIsHandedOutAgainUntilAMemberListChanges) {
  auto first = std::make_shared<KeptListSource>();
  auto second = std::make_shared<KeptListSource>();
  first->list = std::make_shared<const std::vector<MeetingEvent>>(
      std::vector<MeetingEvent>{meeting("late", "Late", kTen, kTen + 900), meeting("early", "Early", kNine, kTen)});
  CompositeCalendarProvider composite({first, second});
  const Date from = utc(2025, 3, 1);
  const Date to = utc(2025, 4, 1);

  CalendarProviding::EventList merged = composite.eventList(from, to);
  EXPECT_EQ(idsOf(*merged), (std::vector<std::string>{"early", "late"}));
  // Equal pointers show that the cached merge came back, not a new one.
  EXPECT_EQ(composite.eventList(from, to), merged);

  // A new list object for the second member forces a merge. Its copy titled early at the same
  // times is dropped, and other follows early because the first member's entry comes first.
  second->list = std::make_shared<const std::vector<MeetingEvent>>(
      std::vector<MeetingEvent>{meeting("copy", "early", kNine, kTen), meeting("other", "Other", kNine, kTen)});
  CalendarProviding::EventList remerged = composite.eventList(from, to);
  EXPECT_NE(remerged, merged);
  EXPECT_EQ(idsOf(*remerged), (std::vector<std::string>{"early", "other", "late"}));
  EXPECT_EQ(idsOf(composite.events(from, to)), idsOf(*remerged));
}

TEST(CompositeCalendarProvider, ASingleOrderedMemberListIsHandedOutAsItIs) {
  auto only = std::make_shared<KeptListSource>();
  auto empty = std::make_shared<KeptListSource>();
  only->list = std::make_shared<const std::vector<MeetingEvent>>(
      std::vector<MeetingEvent>{meeting("twin-1", "Standup", kNine, kTen), meeting("twin-2", "Standup", kNine, kTen)});
  CompositeCalendarProvider composite({empty, only});

  // With one member holding events and the other empty, that member's own list object is returned,
  // and its twins are not merged away.
  EXPECT_EQ(composite.eventList(utc(2025, 3, 1), utc(2025, 4, 1)), only->list);
}

TEST(CompositeCalendarProvider, AccessStopsAtTheFirstMemberWithIt) {
  Members members;
  members.fakes[1]->access = true;
  members.fakes[2]->access = true;
  CompositeCalendarProvider composite(members.all());
  EXPECT_TRUE(composite.hasAccess());
  std::vector<int> asked;
  for (const auto& fake : members.fakes)
    asked.push_back(fake->accessAsked);
  // The second member answers true, so the third and fourth are never asked.
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 0, 0}));
}

TEST(CompositeCalendarProvider, RequestAsksEveryMember) {
  Members members;
  members.fakes[0]->granted = true;
  CompositeCalendarProvider composite(members.all());
  // Only the first member grants, yet the result is true, because it is true when any member
  // grants.
  EXPECT_TRUE(QCoro::waitFor(composite.requestAccess()));
  // All four are asked even though the first one already granted.
  for (const auto& fake : members.fakes)
    EXPECT_EQ(fake->accessRequests, 1);

  members.fakes[0]->granted = false;
  EXPECT_FALSE(QCoro::waitFor(composite.requestAccess()));
}

TEST(CompositeCalendarProvider, WithoutMembersThereIsNothing) {
  CompositeCalendarProvider composite({});
  EXPECT_FALSE(composite.hasAccess());
  EXPECT_FALSE(QCoro::waitFor(composite.requestAccess()));
  EXPECT_TRUE(composite.calendars().empty());
  EXPECT_TRUE(composite.events(utc(2025, 3, 1), utc(2025, 4, 1)).empty());
}

TEST(CompositeCalendarProvider, CalendarsFollowMemberOrder) {
  Members members;
  members.fakes[0]->listed = {CalendarInfo{"b", "B", "Google", std::nullopt},
                              CalendarInfo{"a", "A", "Google", std::nullopt}};
  members.fakes[2]->listed = {CalendarInfo{"a", "A", "Feed", "#FF0000"}};
  CompositeCalendarProvider composite(members.all());
  // Lists are joined without sorting or merging: b stays before a, and the feed's a is kept beside
  // the first member's a.
  EXPECT_EQ(composite.calendars(), (std::vector<CalendarInfo>{members.fakes[0]->listed[0], members.fakes[0]->listed[1],
                                                              members.fakes[2]->listed[0]}));
}

TEST(CompositeCalendarProvider, MemberNoticesArePassedOnWhileTheCompositeLives) {
  Members members;
  bool earlierCallbackRan = false;
  // This callback is set before construction, and the composite replaces it with its own, so it
  // never runs.
  members.fakes[3]->onChange = [&earlierCallbackRan] { earlierCallbackRan = true; };
  auto composite = std::make_unique<CompositeCalendarProvider>(members.all());

  members.fakes[3]->onChange();  // before the coordinator set the callback: nothing happens
  EXPECT_FALSE(earlierCallbackRan);

  int changes = 0;
  composite->onChange = [&changes] { ++changes; };
  members.fakes[0]->onChange();
  members.fakes[3]->onChange();
  EXPECT_EQ(changes, 2);

  composite.reset();
  // After the composite is gone, member notices reach neither its callback nor the destroyed
  // object.
  members.fakes[1]->onChange();
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace pondrel
