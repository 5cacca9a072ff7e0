/*
 * Tests the titles and source names shown for meetings, reminders and attention alerts. It runs
 * first under the shipped English catalog, then under a small German catalog that shows which
 * texts are translated.
 */
#include "app/localization/L10n.h"
#include "app/localization/ShownText.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Builds a meeting with a fixed id and only the title and reminder flag set.
MeetingEvent meeting(std::string title, bool isReminder = false) {
  MeetingEvent e;
  e.id = "m";
  e.title = std::move(title);
  e.isReminder = isReminder;
  return e;
}

// An empty reminder title reads "Untitled reminder" and an alert without a title reads "Untitled
// session". A title equal to a catalog key, such as "Untitled meeting", is translated like any
// text.
TEST(ShownTextTest, TitlesAndSources) {
  L10n::Scope english{L10n::shippedCatalog("en")};
  auto untitled = meeting("Untitled meeting");
  EXPECT_EQ(shownTitle(untitled), "Untitled meeting");
  EXPECT_EQ(shownTitle(meeting("", true)), "Untitled reminder");
  EXPECT_EQ(shownTitle(meeting("Standup")), "Standup");

  AttentionAlert alert;
  EXPECT_EQ(shownTitle(alert), "Untitled session");
  alert.title = "Approve the plan?";
  EXPECT_EQ(shownTitle(alert), "Approve the plan?");

  // The script source constant is shown as "Script".
  alert.source = std::string(kScriptAlertSource);
  EXPECT_EQ(shownSource(alert), "Script");

  L10n::Scope german(L10n::Catalog("de", {{"Untitled meeting", {"Unbenanntes Meeting"}},
                                          {"Shortcut", {"Kurzbefehl"}},
                                          {"Something", {"Etwas"}},
                                          {"Script", {"Skript"}}}));
  EXPECT_EQ(shownTitle(untitled), "Unbenanntes Meeting");
  // A source that is a catalog key is translated, and matching is case-sensitive ("shortcut" is
  // not). A source with no key, like "Claude", is shown as is, and "AppleScript" is shown as the
  // translated "Script".
  for (auto [source, shown] : {std::pair{"Shortcut", "Kurzbefehl"},
                               {"Something", "Etwas"},
                               {"Claude", "Claude"},
                               {"shortcut", "shortcut"},
                               {"AppleScript", "Skript"}}) {
    alert.source = source;
    EXPECT_EQ(shownSource(alert), shown) << source;
  }
}

}  // namespace
}  // namespace pondrel
