/*
 * Tests the pure UpdateFeed helpers. compareVersions returns -1, 0 or 1 for dotted numeric
 * versions and nullopt when either side is unreadable. parse turns a feed document into releases,
 * or nullopt when it is no feed. newestAfter uses the comparison to pick the highest release above
 * the installed version.
 */
#include "app/updates/UpdateFeed.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(UpdateFeedTest, versionsCompareByTheirNumbers) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> order;
  };
  const Case cases[] = {
      {"1.2.0", "1.2.0", 0},
      {"1.2", "1.2.0", 0},
      {"1.10.0", "1.9.9", 1},
      {"0.9", "1.0", -1},
      {"2", "1.99.99", 1},
      {"1.2.3.4", "1.2.3", 1},
      {"", "1.0", std::nullopt},
      {"1..2", "1.0", std::nullopt},
      {"1.2-beta", "1.0", std::nullopt},
      {"v1.2", "1.0", std::nullopt},
      {"1.0.", "1.0", std::nullopt},
      {"1234567890", "1", std::nullopt},
      {"1.1.1.1.1.1.1.1.1", "1", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpdateFeed::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(UpdateFeedTest, readsReleasesAndSkipsUnreadableOnes) {
  // Only three entries survive. A file that is not a link is dropped, but its release is kept. A
  // pre-release version, a numeric version, a bare string and an entry with no version are
  // skipped, and the extra title key is ignored.
  auto releases = UpdateFeed::parse(R"({"releases": [
      {"version": "1.4.2", "file": "https://downloads.example.com/pondrel-1.4.2.tar.xz"},
      {"version": "1.5.0"},
      {"version": "1.6.0", "file": "not a link"},
      {"version": "1.7.0-rc1", "file": "https://downloads.example.com/rc"},
      {"version": 2},
      "1.8.0",
      {"file": "https://downloads.example.com/none"}
  ], "title": "Pondrel"})");
  ASSERT_TRUE(releases);
  EXPECT_EQ(*releases, (std::vector<UpdateRelease>{{"1.4.2", "https://downloads.example.com/pondrel-1.4.2.tar.xz"},
                                                   {"1.5.0", std::nullopt},
                                                   {"1.6.0", std::nullopt}}));
}

TEST(UpdateFeedTest, documentsThatAreNoFeed) {
  // Anything without a releases array is no feed, while an empty array is a feed with no releases.
  for (const char* text : {"", "not json", "[]", "{}", R"({"releases": {}})", R"({"releases": null})"})
    EXPECT_FALSE(UpdateFeed::parse(text)) << text;
  EXPECT_EQ(UpdateFeed::parse(R"({"releases": []})"), std::vector<UpdateRelease>{});
}

TEST(UpdateFeedTest, theNewestNewerReleaseWins) {
  // 1.10 and 1.10.0 compare equal, and the one listed first is returned.
  const std::vector<UpdateRelease> releases = {{"1.2.0", "https://a/1.2.0"},
                                               {"1.10.0", "https://a/1.10.0"},
                                               {"1.9.0", std::nullopt},
                                               {"1.10", "https://a/duplicate"}};
  EXPECT_EQ(UpdateFeed::newestAfter(releases, "1.0.0"), (UpdateRelease{"1.10.0", "https://a/1.10.0"}));
  // Nothing newer than 1.10.0 or 2.0, and an empty list, all give nullopt.
  EXPECT_EQ(UpdateFeed::newestAfter(releases, "1.10.0"), std::nullopt);
  EXPECT_EQ(UpdateFeed::newestAfter(releases, "2.0"), std::nullopt);
  EXPECT_EQ(UpdateFeed::newestAfter({}, "1.0"), std::nullopt);
}

}  // namespace
}  // namespace pondrel
