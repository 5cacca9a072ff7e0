#include "core/planning/SnoozeChoices.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(SnoozeChoices, Toggled) {
  struct Case {
    std::vector<int> current;
    int length;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{60}, 60, {60}},                                 // the last length stays
      {{60, 120, 300, 900}, 600, {60, 120, 300, 900}},  // a fifth is refused
      {{60, 120, 300}, 600, {60, 120, 300, 600}},
      {{300, 120}, 120, {300}},
      {{300, 60}, 120, {60, 120, 300}},
      {{300, 60, 60}, 60, {300}},                       // duplicates go with the change
      {{900, 300, 600, 60}, 120, {60, 300, 600, 900}},  // refused, but sorted
      {{60, 120}, 45, {45, 60, 120}},                   // not limited to the offered lengths
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnoozeChoices::toggled(c.current, c.length), c.expected);
}

TEST(SnoozeChoices, UntilStartOnlyBeforeTheStart) {
  Date start{1000};
  EXPECT_TRUE(SnoozeChoices::offersUntilStart(start, start - 1));
  EXPECT_FALSE(SnoozeChoices::offersUntilStart(start, start));
  EXPECT_FALSE(SnoozeChoices::offersUntilStart(start, start + 1));
}
