/*
 * WidgetDisplay::at picks what the widget shows at a moment from an optional WidgetSnapshot. The
 * choices are a prompt to open the app, a no-access notice, an empty view, or meetings with a
 * headline, a later list, a join offer and a pause. changeDates lists the moments when that choice
 * can change, cut to a given count.
 */
#include "core/companion/WidgetDisplay.h"

#include "tests/core/planning/PlanningFixtures.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::planning_test;

namespace {

const Date kT = at(9, 0);

// Builds a meeting with a fixed title, an optional service and two unset trailing fields.
WidgetSnapshot::Meeting item(std::string id, Date start, Date end, std::optional<std::string> service = std::nullopt) {
  return {std::move(id), "Title", start, end, std::move(service), std::nullopt, std::nullopt};
}

// Calendar access is granted in each snapshot built here, and writtenAt defaults to kT.
WidgetSnapshot snapshotOf(std::vector<WidgetSnapshot::Meeting> meetings, Date writtenAt = kT,
                          std::optional<Date> pause = std::nullopt) {
  return {writtenAt, true, pause, WidgetSnapshot::Colors::ember(), std::move(meetings)};
}

std::string headlineID(const WidgetDisplay& display) { return display.headline ? display.headline->id : ""; }

}  // namespace

TEST(WidgetDisplayTest, ChangeDatesOfOneMeeting) {
  WidgetSnapshot snapshot = snapshotOf({item("a", kT + 1800, kT + 3600)});
  // For a meeting from 9:30 to 10:00 the dates are now, start - 900, the start, start + 600 when
  // it loses the headline, the end, and writtenAt + 86400 when the snapshot expires. The count
  // argument truncates the list, and no snapshot gives now alone.
  EXPECT_EQ(WidgetDisplay::changeDates(snapshot, kT, 40),
            (std::vector<Date>{kT, kT + 900, kT + 1800, kT + 2400, kT + 3600, kT + 86400}));
  EXPECT_EQ(WidgetDisplay::changeDates(snapshot, kT, 1), std::vector<Date>{kT});
  EXPECT_EQ(WidgetDisplay::changeDates(snapshot, kT, 0), std::vector<Date>{});
  EXPECT_EQ(WidgetDisplay::changeDates(snapshot, kT, 3), (std::vector<Date>{kT, kT + 900, kT + 1800}));
  EXPECT_EQ(WidgetDisplay::changeDates(std::nullopt, kT, 40), std::vector<Date>{kT});
}

TEST(WidgetDisplayTest, ChangeDatesTakeThePauseAndDropDuplicatesAndThePast) {
  // Two meetings sharing their start give each moment once; the pause end is a moment too.
  WidgetSnapshot snapshot =
      snapshotOf({item("a", kT + 7200, kT + 9000), item("b", kT + 7200, kT + 9000)}, kT - 600, kT + 60);
  // start - 3600 (kT + 3600) is still ahead here, so it joins the list. Expiry follows writtenAt,
  // giving kT + 85800.
  EXPECT_EQ(WidgetDisplay::changeDates(snapshot, kT, 40),
            (std::vector<Date>{kT, kT + 60, kT + 3600, kT + 6300, kT + 7200, kT + 7800, kT + 9000, kT + 85800}));
}

TEST(WidgetDisplayTest, OpenTheAppWithoutAFreshSnapshotAndNoAccessWithoutCalendars) {
  WidgetSnapshot snapshot = snapshotOf({item("a", kT + 100000, kT + 101000)});
  EXPECT_EQ(WidgetDisplay::at(kT, std::nullopt), WidgetDisplay::openTheApp());
  // A snapshot aged 86400 seconds or more is treated like none, while one second less still shows
  // meetings.
  EXPECT_EQ(WidgetDisplay::at(kT + 86400, snapshot), WidgetDisplay::openTheApp());
  EXPECT_EQ(WidgetDisplay::at(kT + 86399, snapshot).kind, WidgetDisplay::Kind::meetings);
  // A snapshot from the future (the clock went back) still counts.
  EXPECT_EQ(WidgetDisplay::at(kT - 3600, snapshot).kind, WidgetDisplay::Kind::meetings);

  // Freshness is checked before access: without calendar access a fresh snapshot gives noAccess,
  // but an expired one still gives openTheApp.
  snapshot.hasCalendarAccess = false;
  EXPECT_EQ(WidgetDisplay::at(kT, snapshot), WidgetDisplay::noAccess());
  EXPECT_EQ(WidgetDisplay::at(kT + 86400, snapshot), WidgetDisplay::openTheApp());
}

TEST(WidgetDisplayTest, RunningMeetingKeepsTheHeadlineForTenMinutes) {
  // The running meeting holds the headline through 599 seconds after its start, with the next one
  // listed later. From 600 seconds the next meeting takes the headline and the running one is not
  // listed.
  WidgetSnapshot snapshot = snapshotOf({item("running", kT, kT + 3600), item("next", kT + 899, kT + 1800)});
  WidgetDisplay at599 = WidgetDisplay::at(kT + 599, snapshot);
  EXPECT_EQ(headlineID(at599), "running");
  EXPECT_TRUE(at599.isNow);
  ASSERT_EQ(at599.later.size(), 1u);
  EXPECT_EQ(at599.later[0].id, "next");

  WidgetDisplay at600 = WidgetDisplay::at(kT + 600, snapshot);
  EXPECT_EQ(headlineID(at600), "next");
  EXPECT_FALSE(at600.isNow);
  EXPECT_TRUE(at600.later.empty());
}

TEST(WidgetDisplayTest, OnlyLongRunningMeetingsLeftShowTheOneEndingLast) {
  WidgetSnapshot snapshot = snapshotOf(
      {item("short", kT, kT + 3600), item("long", kT + 60, kT + 7200), item("also-long", kT + 120, kT + 7200)});
  // At kT + 1200 all three have run at least 600 seconds, and the headline goes to the latest end.
  // Long and also-long both end at kT + 7200, and long is chosen.
  WidgetDisplay display = WidgetDisplay::at(kT + 1200, snapshot);
  EXPECT_EQ(headlineID(display), "long");
  EXPECT_TRUE(display.isNow);
  EXPECT_TRUE(display.later.empty());
}

TEST(WidgetDisplayTest, JoinIsOfferedFromFifteenMinutesBefore) {
  // With a service, join is offered from 900 seconds before the start through the running meeting;
  // without one it never is.
  WidgetSnapshot snapshot = snapshotOf({item("a", kT + 900, kT + 2700, "Zoom")});
  EXPECT_TRUE(WidgetDisplay::at(kT, snapshot).canJoin);
  EXPECT_FALSE(WidgetDisplay::at(kT - 1, snapshot).canJoin);
  EXPECT_TRUE(WidgetDisplay::at(kT + 2000, snapshot).canJoin);

  WidgetSnapshot noLink = snapshotOf({item("a", kT + 900, kT + 2700)});
  EXPECT_FALSE(WidgetDisplay::at(kT + 1000, noLink).canJoin);
}

TEST(WidgetDisplayTest, EmptyAndPauseRideAlong) {
  // A meeting ending exactly at now is not shown, so the view is empty but still carries a pause
  // that is ahead. At the pause end itself the pause is gone.
  WidgetSnapshot over = snapshotOf({item("a", kT - 3600, kT)}, kT - 3600, kT + 60);
  EXPECT_EQ(WidgetDisplay::at(kT, over), WidgetDisplay::empty(kT + 60));
  EXPECT_EQ(WidgetDisplay::at(kT + 60, over), WidgetDisplay::empty(std::nullopt));

  // The pause also rides along on a meetings view.
  WidgetSnapshot paused = snapshotOf({item("a", kT + 600, kT + 1200)}, kT, kT + 60);
  EXPECT_EQ(WidgetDisplay::at(kT, paused).pausedUntil, kT + 60);
}
