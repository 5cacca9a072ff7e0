/*
 * ScriptLinks builds pondrel URLs for script alerts. alertURL keeps the title exactly as given,
 * while its id is "script|" plus the trimmed title. clearURL uses the "done" host with that same
 * id.
 */
#include "app/automation/ScriptLinks.h"

#include "core/base/Text.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(ScriptLinksTest, AlertLinkCarriesTheTitleAsGivenAndATrimmedID) {
  auto url = ScriptLinks::alertURL(" Laundry is done ", std::string("Hang it up"), std::string());
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "pondrel");
  EXPECT_EQ(url->host(), "alert");
  EXPECT_EQ(url->queryItems(), (std::vector<QueryItem>{{"title", " Laundry is done "},
                                                       {"source", "AppleScript"},
                                                       {"id", "script|Laundry is done"},
                                                       {"body", "Hang it up"}}));

  auto clear = ScriptLinks::clearURL("Laundry is done\n");
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->host(), "done");
  EXPECT_EQ(clear->queryValue("id"), "script|Laundry is done");
}

TEST(ScriptLinksTest, IDsStopAtTwoHundredCharacters) {
  // The limit counts characters and includes the prefix: 300 x's give "script|" (7) plus 193 x's,
  // 200 in all.
  EXPECT_EQ(text::characterCount(ScriptLinks::alertID(std::string(300, 'x'))), 200u);
  EXPECT_EQ(ScriptLinks::alertID(""), "script|");
}

}  // namespace
}  // namespace pondrel
