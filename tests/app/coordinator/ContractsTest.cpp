/*
 * Equality contracts for menu-bar actions, takeover actions and menu-bar state: two values are
 * equal only when they have the same case and every payload matches. The order of the waiting list
 * and the timer end are both part of the state.
 */
#include "app/menubar/MenuBarAction.h"
#include "app/menubar/MenuBarState.h"
#include "app/takeover/TakeoverAction.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

Url url(const char* text) { return *Url::parse(text); }

TEST(ContractsTest, ActionsCompareByCaseAndEveryPayload) {
  // Pause with no length compares equal to resume, while pause(0) does not, so a zero length is
  // kept as a payload and not read as absent.
  EXPECT_EQ(MenuBarAction::pause(std::nullopt), MenuBarAction::resume());
  EXPECT_NE(MenuBarAction::pause(0), MenuBarAction::resume());
  EXPECT_NE(MenuBarAction::pause(60), MenuBarAction::pause(120));
  EXPECT_NE(MenuBarAction::openWaiting("a"), MenuBarAction::clearWaiting("a"));
  EXPECT_EQ(MenuBarAction::join(url("https://zoom.us/j/1")), MenuBarAction::join(url("https://zoom.us/j/1")));
  EXPECT_NE(MenuBarAction::startTimer(5), MenuBarAction::startTimer(10));

  EXPECT_EQ(TakeoverAction::open(std::nullopt), TakeoverAction::open(std::nullopt));
  EXPECT_NE(TakeoverAction::open(std::nullopt), TakeoverAction::open(url("claude://x")));
  EXPECT_NE(TakeoverAction::join(url("https://a.example/")), TakeoverAction::openMap(url("https://a.example/")));
  // The sign of a snooze length is part of the payload: -60 is not folded into 60.
  EXPECT_NE(TakeoverAction::snooze(60), TakeoverAction::snooze(-60));
  EXPECT_NE(TakeoverAction::snoozeUntilStart(), TakeoverAction::dismiss());
}

TEST(ContractsTest, MenuBarStatesDifferByTheOrderOfWaitingAlerts) {
  AttentionAlert a, b;
  a.id = "a";
  b.id = "b";
  MenuBarState first, second;
  first.waiting = {a, b};
  second.waiting = {b, a};
  // Waiting alerts compare as an ordered list, so the same alerts in another order make a
  // different state.
  EXPECT_NE(first, second);
  second.waiting = {a, b};
  EXPECT_EQ(first, second);
  // Once the lists match again, the timer end alone is enough to make the states differ.
  second.timerEndsAt = Date{1};
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace pondrel
