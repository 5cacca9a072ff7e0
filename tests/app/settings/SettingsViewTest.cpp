/*
 * Checks SettingsView's widget-free helpers that the settings tabs build on: rule captions, colour
 * parsing, calendar grouping, lead and heads-up lists, keyword splitting, minutes of the day, the
 * day table and the offered choices. The fixture holds the English catalogue so text results can
 * be compared literally.
 */
#include "app/settings/SettingsView.h"

#include "app/localization/L10n.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

class SettingsViewTest : public ::testing::Test {
protected:
  L10n::Scope english_{L10n::shippedCatalog("en")};
};

// Each override adds its part in the order style, lead, joining. A rule that keeps every default,
// including the full-screen style, gives no caption at all.
TEST_F(SettingsViewTest, RuleCaptionsNameEachOverrideAndNothingForTheDefault) {
  struct Case {
    CalendarRule rule;
    std::optional<std::string> caption;
  };
  const Case cases[] = {
      {{CalendarAlertStyle::bannerOnly, 120, true}, "Banner only, 2 minutes before, joins by itself"},
      {{}, std::nullopt},
      {{CalendarAlertStyle::fullScreen, 90, false}, "90 seconds before"},
      {{CalendarAlertStyle::fullScreen, 0, false}, "At start time"},
      {{CalendarAlertStyle::fullScreen, std::nullopt, true}, "Joins by itself"},
      {{CalendarAlertStyle::bannerOnly, std::nullopt, false}, "Banner only"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingsView::ruleCaption(c.rule), c.caption) << c.caption.value_or("(none)");
}

TEST_F(SettingsViewTest, ColourNeedsHashAndExactlySixHexDigits) {
  EXPECT_EQ(SettingsView::color("#ff5A36"), QColor(255, 90, 54));
  // Five hex digits, a missing hash, a non-hex digit, seven digits and no value are each rejected
  // and fall back to gray.
  for (std::optional<std::string> bad :
       {std::optional<std::string>("#FF5A3"), std::optional<std::string>("FF5A36"),
        std::optional<std::string>("#FF5A3G"), std::optional<std::string>("#FF5A360"), std::optional<std::string>()})
    EXPECT_EQ(SettingsView::color(bad), QColor(Qt::gray)) << bad.value_or("(none)");
}

TEST_F(SettingsViewTest, GroupsSortByCharacterCodesWithOtherForTheEmptySource) {
  std::vector<CalendarInfo> calendars{
      {"a", "Work", "google", std::nullopt},
      {"b", "Home", "Google", std::nullopt},
      {"c", "Local", "", std::nullopt},
      {"d", "Team", "google", std::nullopt},
  };
  // Other, for the empty source, comes first, then Google before google by character code. Within
  // a group the calendars keep their input order, so a comes before d.
  std::vector<SettingsView::CalendarGroup> groups = SettingsView::calendarGroups(calendars);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].title, "Other");
  EXPECT_EQ(groups[1].title, "Google");
  EXPECT_EQ(groups[2].title, "google");
  ASSERT_EQ(groups[2].calendars.size(), 2u);
  EXPECT_EQ(groups[2].calendars[0].id, "a");
  EXPECT_EQ(groups[2].calendars[1].id, "d");
}

TEST_F(SettingsViewTest, LeadLabelsUseSecondsUnlessWholeMinutes) {
  // Whole minutes are shown in minutes (120 gives 2 minutes), other values in seconds, and 0 reads
  // as the start time. lowerFirst also lowercases a non-ASCII first letter.
  EXPECT_EQ(SettingsView::leadLabel(90), "90 seconds before");
  EXPECT_EQ(SettingsView::leadLabel(120), "2 minutes before");
  EXPECT_EQ(SettingsView::leadLabel(0), "At start time");
  EXPECT_EQ(SettingsView::lowerFirst("Ärger"), "ärger");
}

TEST_F(SettingsViewTest, HeadsUpLeadsStayLargestFirst) {
  std::vector<int> leads;
  // Adding 120, 900 and 600 in that order still yields the list largest first. Removing 600 drops
  // only that value.
  for (int seconds : {120, 900, 600})
    leads = SettingsView::headsUpToggled(leads, seconds, true);
  EXPECT_EQ(leads, (std::vector<int>{900, 600, 120}));
  EXPECT_EQ(SettingsView::headsUpToggled(leads, 600, false), (std::vector<int>{900, 120}));
}

TEST_F(SettingsViewTest, KeywordsSplitAtCommasTrimSpacesAndTabsOnly) {
  using List = std::vector<std::string>;
  // Only spaces and tabs are trimmed, so a newline stays inside its keyword. Empty pieces vanish,
  // and repeats that differ only in case are all kept.
  EXPECT_EQ(SettingsView::keywords(" Focus ,, Lunch ,"), (List{"Focus", "Lunch"}));
  EXPECT_EQ(SettingsView::keywords("\tlunch, Lunch,lunch"), (List{"lunch", "Lunch", "lunch"}));
  EXPECT_EQ(SettingsView::keywords("a\n, b"), (List{"a\n", "b"}));
  EXPECT_EQ(SettingsView::keywords(""), List{});
  EXPECT_EQ(SettingsView::keywords(" , ,"), List{});
  EXPECT_EQ(SettingsView::keywordsText({"Focus", "Lunch"}), "Focus, Lunch");
}

TEST_F(SettingsViewTest, TimesOfDayAreMinutesSinceMidnight) {
  EXPECT_EQ(SettingsView::timeOfDay(510), QTime(8, 30));
  EXPECT_EQ(SettingsView::minutesOfDay(QTime(17, 45)), 1065);
  // Out-of-range inputs such as 1440 and -5 still give a valid time.
  EXPECT_TRUE(SettingsView::timeOfDay(1440).isValid());
  EXPECT_TRUE(SettingsView::timeOfDay(-5).isValid());
}

TEST_F(SettingsViewTest, DaysRunMondayToSunday) {
  std::vector<int> numbers;
  for (const SettingsView::Day& day : SettingsView::days()) {
    numbers.push_back(day.number);
    EXPECT_FALSE(day.label.isEmpty());
    EXPECT_GT(day.name.size(), day.label.size());
  }
  // The numbers give Sunday 1 and Monday 2, yet the table runs from Monday, so Sunday's 1 comes
  // last. Each short label is shorter than its full name.
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(SettingsViewTest, TablesHoldTheOfferedChoices) {
  std::vector<int> leads;
  for (const auto& choice : SettingsView::leadTimes())
    leads.push_back(choice.seconds);
  EXPECT_EQ(leads, (std::vector<int>{0, 30, 60, 120, 180, 300, 600}));
  // The in-person list has seven choices. It opens with Same as above, which has no seconds, and
  // ends at 3600.
  ASSERT_EQ(SettingsView::inPersonChoices().size(), 7u);
  EXPECT_EQ(SettingsView::inPersonChoices().front().label, "Same as above");
  EXPECT_EQ(SettingsView::inPersonChoices().front().seconds, std::nullopt);
  EXPECT_EQ(SettingsView::inPersonChoices().back().seconds, 3600);
}

}  // namespace
}  // namespace pondrel
