/*
 * Tests the focus-filter rule types. FocusFilterState holds the current FocusRule and calls
 * onChange only when apply stores a different rule. FocusFilterHandle forwards those changes to
 * its own listener and unhooks itself when destroyed. FocusRuleText maps rules to and from the
 * exact case-name strings, and to the sentences used as a summary.
 */
#include "app/automation/FocusFilterHandle.h"
#include "app/automation/FocusFilterState.h"
#include "app/automation/FocusRuleText.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using Meetings = FocusRule::Meetings;
using Questions = FocusRule::Questions;

TEST(FocusFilterStateTest, StartsTakingOverAndLoadingKeepsTheLaunchRule) {
  FocusFilterState state;
  int changes = 0;
  state.onChange = [&] { ++changes; };
  state.loadCurrent();
  // Loading keeps the launch rule of takeOver for both, and reports no change.
  EXPECT_EQ(state.rule(), (FocusRule{Meetings::takeOver, Questions::takeOver}));
  EXPECT_EQ(changes, 0);
}

TEST(FocusFilterStateTest, OnlyARealChangeIsStoredAndReported) {
  FocusFilterState state;
  int changes = 0;
  state.onChange = [&] { ++changes; };

  // FocusRule{} equals the starting rule, so applying it is not a change.
  state.apply(FocusRule{});
  EXPECT_EQ(changes, 0);
  state.apply(FocusRule{Meetings::takeOver, Questions::hold});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(state.rule().questions, Questions::hold);
  // Applying the same rule twice reports only once.
  state.apply(FocusRule{Meetings::takeOver, Questions::hold});
  EXPECT_EQ(changes, 1);

  // Without a listener the rule is still kept.
  state.onChange = nullptr;
  state.apply(FocusRule{Meetings::off, Questions::hold});
  EXPECT_EQ(state.rule().meetings, Meetings::off);
}

TEST(FocusFilterStateTest, TheHandlePassesChangesOnAndLetsGoWhenItGoes) {
  FocusFilterState state;
  int changes = 0;
  {
    // The handle installs itself as the state's listener, so changes reach handle.onChange.
    FocusFilterHandle handle(state);
    handle.onChange = [&] { ++changes; };
    state.apply(FocusRule{Meetings::bannerOnly, Questions::takeOver});
    EXPECT_EQ(handle.rule().meetings, Meetings::bannerOnly);
  }
  // After the handle is gone, the state's listener is cleared. This apply is a real change, yet
  // nothing is counted.
  state.apply(FocusRule{});
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(state.onChange);
}

TEST(FocusFilterStateTest, SummaryJoinsTheTwoSentences) {
  struct Case {
    FocusRule rule;
    const char* summary;
  };
  const Case cases[] = {
      {{Meetings::takeOver, Questions::takeOver}, "Meetings take over the screen. Questions take over the screen."},
      {{Meetings::off, Questions::hold}, "No meeting alerts. Questions wait until the Focus ends."},
      {{Meetings::bannerOnly, Questions::takeOver}, "Meetings show a banner only. Questions take over the screen."},
  };
  // The summary is the meetings sentence, a space, then the questions sentence.
  for (const Case& c : cases)
    EXPECT_EQ(FocusRuleText::summary(c.rule), c.summary);
}

TEST(FocusFilterStateTest, RawTextsAreTheExactCaseNames) {
  EXPECT_EQ(FocusRuleText::meetings("bannerOnly"), Meetings::bannerOnly);
  EXPECT_EQ(FocusRuleText::meetings("takeOver"), Meetings::takeOver);
  EXPECT_EQ(FocusRuleText::meetings("off"), Meetings::off);
  EXPECT_EQ(FocusRuleText::questions("hold"), Questions::hold);
  // Parsing is exact and case-sensitive. Any other spelling, padding or empty text gives an empty
  // result.
  for (const char* wrong : {"Off", "banneronly", " off", "", "take over"})
    EXPECT_FALSE(FocusRuleText::meetings(wrong)) << wrong;
  EXPECT_FALSE(FocusRuleText::questions("Hold"));
  // text gives the case name, while displayText gives a short label for people to read.
  EXPECT_EQ(FocusRuleText::text(Questions::takeOver), "takeOver");
  EXPECT_EQ(FocusRuleText::displayText(Meetings::off), "No alerts");
}

}  // namespace
}  // namespace pondrel
