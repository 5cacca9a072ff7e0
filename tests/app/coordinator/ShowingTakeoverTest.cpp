/*
 * Checks how ShowingTakeover records the one takeover on screen (meeting with companions,
 * attention item or timer) and the tickets it hands out. A shared table runs one show of each
 * kind, so the tests can try every pair of shows in turn, and every show followed by a close. Each
 * show must replace all state the previous one left. Each show or close must move the current
 * ticket, so an older ticket never counts again.
 */
#include "app/coordinator/ShowingTakeover.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pondrel {
namespace {

// Builds a meeting that starts 1800 before the given end, so tests set only the id and the end.
MeetingEvent meetingEnding(const std::string& id, Date end) {
  MeetingEvent event;
  event.id = id;
  event.start = end - 1800;
  event.end = end;
  return event;
}

using Show = std::function<void(ShowingTakeover&)>;

struct Shown {
  const char* name;
  Show show;
};

// One entry per kind of show, built once; the first entry must stay the meeting show, which the
// next test picks by index.
const std::vector<Shown>& everyShow() {
  static const std::vector<Shown> shows = {
      {"meeting",
       [](ShowingTakeover& showing) {
         // Companion "b" ends at 300, before "a" at 600, so the expected ends list (600, 300)
         // shows the ends keep show order and are not sorted.
         showing.showMeeting(meetingEnding("a", Date{600}), {MeetingCompanion{meetingEnding("b", Date{300}), true}});
       }},
      {"attention", [](ShowingTakeover& showing) { showing.showAttention("q1"); }},
      {"timer", [](ShowingTakeover& showing) { showing.showTimer(); }},
  };
  return shows;
}

TEST(ShowingTakeoverTest, AMeetingKeepsItsCompanionsAndTheirEndsInOrder) {
  ShowingTakeover showing;
  everyShow()[0].show(showing);
  EXPECT_EQ(showing.meetingIDs(), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(showing.meetingEnds(), (std::vector<Date>{Date{600}, Date{300}}));
  EXPECT_EQ(showing.attentionID(), std::nullopt);
  EXPECT_FALSE(showing.timer());
}

// Whatever showed before, a show leaves only itself, and a close leaves nothing.
TEST(ShowingTakeoverTest, EachShowReplacesWhatTheOneBeforeLeft) {
  // Runs all nine ordered pairs, including a kind followed by itself, and then each kind followed
  // by a close.
  for (const Shown& before : everyShow()) {
    for (const Shown& after : everyShow()) {
      SCOPED_TRACE(std::string(before.name) + " then " + after.name);
      ShowingTakeover expected;
      after.show(expected);
      ShowingTakeover showing;
      before.show(showing);
      after.show(showing);
      // Compares the whole state with a fresh object that got only the later show, so any field
      // left over from the earlier show fails here.
      EXPECT_EQ(showing, expected);
    }
    SCOPED_TRACE(std::string(before.name) + " then close");
    ShowingTakeover showing;
    before.show(showing);
    showing.close();
    EXPECT_EQ(showing, ShowingTakeover());
  }
}

// A ticket counts from its show until the next show or a close, and never again.
TEST(ShowingTakeoverTest, OnlyTheTicketOfTheTakeoverShowingCounts) {
  for (const Shown& before : everyShow()) {
    for (const Shown& after : everyShow()) {
      SCOPED_TRACE(std::string(before.name) + " then " + after.name);
      ShowingTakeover showing;
      // A fresh object's current ticket already counts as not showing.
      EXPECT_FALSE(showing.isShowing(showing.current()));
      before.show(showing);
      const ShowingTakeover::Ticket first = showing.current();
      EXPECT_TRUE(showing.isShowing(first));
      after.show(showing);
      const ShowingTakeover::Ticket second = showing.current();
      // Even the same kind shown twice gets a new ticket.
      EXPECT_NE(second, first);
      EXPECT_FALSE(showing.isShowing(first));
      EXPECT_TRUE(showing.isShowing(second));
      showing.close();
      EXPECT_FALSE(showing.isShowing(second));
      EXPECT_FALSE(showing.isShowing(showing.current()));
      // What is shown next never takes an earlier ticket back.
      after.show(showing);
      EXPECT_FALSE(showing.isShowing(first));
      EXPECT_FALSE(showing.isShowing(second));
    }
  }
}

}  // namespace
}  // namespace pondrel
