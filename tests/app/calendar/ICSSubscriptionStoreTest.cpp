/*
 * Tests ICSSubscriptionStore through helpers over a MemorySecretVault, an in-memory vault that can
 * be set to fail. The store keeps the whole subscription list as one JSON array in a single item
 * under kService and kAccount. The saved and loaded helpers reach that raw item, so tests can
 * write damaged values or check the stored format. readLinks yields nothing when the vault fails.
 * Otherwise it yields a Stored list whose whole flag is cleared when part of the value could not
 * be read.
 */
#include "app/calendar/ICSSubscriptionStore.h"
#include "platform/secrets/MemorySecretVault.h"
#include "support/app/SubscriptionCalls.h"
#include "support/app/VaultCalls.h"

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

constexpr std::string_view kService = "com.pondrel.mac.subscriptions";
constexpr std::string_view kAccount = "subscriptions";

// Url::parse is dereferenced, so each url given here must parse.
ICSSubscription subscription(std::string id, std::string_view url, std::string title, std::string color) {
  return ICSSubscription{std::move(id), *Url::parse(url), std::move(title), std::move(color)};
}

// A host and query in mixed case and a non-ASCII title, which the round trip must keep as written.
const std::vector<ICSSubscription> kTwo = {
    subscription("0B7E9C3A-1D2F-4E5A-8B9C-0D1E2F3A4B5C", "https://Example.com/Holidays.ics?Key=AbC", "Holidays",
                 "#E8590C"),
    subscription("5C4B3A2F-1E0D-4C9B-8A5E-4F2D1A3C9E7B", "https://cal.example.org/team", "Équipe", "#1C7ED6"),
};

}  // namespace

TEST(ICSSubscriptionStore, KeepsTheListInOneKeyringItemInOrder) {
  MemorySecretVault vault;
  saveLinks(vault, kTwo);

  EXPECT_EQ(vault.count(), 1u);
  auto stored = pondrel::testing::loaded(vault, kService, kAccount);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*json::parse(stored.secret), Json::parse(R"([
    {"id":"0B7E9C3A-1D2F-4E5A-8B9C-0D1E2F3A4B5C","url":"https://Example.com/Holidays.ics?Key=AbC",
     "title":"Holidays","colorHex":"#E8590C"},
    {"id":"5C4B3A2F-1E0D-4C9B-8A5E-4F2D1A3C9E7B","url":"https://cal.example.org/team",
     "title":"Équipe","colorHex":"#1C7ED6"}])"));
  // A value written by the store reads back whole.
  EXPECT_EQ(readLinks(vault), (ICSSubscriptionStore::Stored{kTwo, true}));

  // Saving an empty list removes the item rather than storing an empty array.
  saveLinks(vault, {});
  EXPECT_EQ(vault.count(), 0u);
  EXPECT_TRUE(storedLinks(vault).empty());
}

TEST(ICSSubscriptionStore, ReadsEscapesAndAnyKeyOrder) {
  MemorySecretVault vault;
  // Escaped slashes, a different key order and an unknown key are all accepted.
  pondrel::testing::saved(
      vault, kService, kAccount,
      R"([ { "colorHex" : "#2F9E44", "title":"A", "url":"https:\/\/example.com\/a.ics", "id":"X", "extra":1 } ])");

  EXPECT_EQ(storedLinks(vault),
            std::vector<ICSSubscription>{subscription("X", "https://example.com/a.ics", "A", "#2F9E44")});
}

TEST(ICSSubscriptionStore, ADamagedListReadsAsNotWholeWithTheElementsThatRead) {
  const std::string good = R"({"id":"X","url":"https://example.com/a.ics","title":"A","colorHex":"#2F9E44"})";
  const std::vector<ICSSubscription> none;
  const std::vector<ICSSubscription> theGoodOne = {subscription("X", "https://example.com/a.ics", "A", "#2F9E44")};
  struct Case {
    std::string value;
    std::vector<ICSSubscription> read;
  };
  // Each damaged value still reads, with whole false. A value that is not an array gives nothing.
  // So does an element with a missing key, a wrong type, or a url that is not an absolute link.
  // Good elements beside bad ones are kept.
  const Case cases[] = {
      {"not json", none},
      {"{}", none},
      {R"({"id":"X"})", none},
      {R"([{"id":"X","url":"https://example.com/a.ics","title":"A"}])", none},
      {R"([{"id":"X","url":"https://example.com/a.ics","title":"A","colorHex":null}])", none},
      {R"([{"id":"X","url":"https://example.com/a.ics","title":5,"colorHex":"#2F9E44"}])", none},
      {R"([{"id":"X","url":"not a url","title":"A","colorHex":"#2F9E44"}])", none},
      {R"([{"id":"X","url":"/relative.ics","title":"A","colorHex":"#2F9E44"}])", none},
      {"[" + good + ", 7]", theGoodOne},
      {R"([{"bogus":true}, )" + good + "]", theGoodOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    MemorySecretVault vault;
    pondrel::testing::saved(vault, kService, kAccount, c.value);
    auto read = readLinks(vault);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->whole);
    EXPECT_EQ(read->subscriptions, c.read);
  }
}

TEST(ICSSubscriptionStore, TellsALockedKeyringFromAnEmptyOne) {
  MemorySecretVault vault;
  // An empty vault reads as an empty Stored, not as a failure.
  EXPECT_EQ(readLinks(vault), ICSSubscriptionStore::Stored());

  saveLinks(vault, kTwo);
  vault.setFailure(std::pair{-1, std::string("locked")});
  EXPECT_EQ(readLinks(vault), std::nullopt);
  EXPECT_TRUE(storedLinks(vault).empty());
  // A save while the vault fails leaves the item in place, as the read after the failure is
  // cleared shows.
  saveLinks(vault, {});

  vault.setFailure(std::nullopt);
  EXPECT_EQ(storedLinks(vault), kTwo);
}

TEST(ICSSubscriptionStore, ATitleThatIsNotUtf8LeavesTheStoredListAsItWas) {
  MemorySecretVault vault;
  saveLinks(vault, kTwo);

  // A title that is not UTF-8 makes the whole save fail, so the earlier list is still stored.
  saveLinks(vault, {subscription("Y", "https://example.com/b.ics", "bad \xFF", "#AE3EC9")});

  EXPECT_EQ(storedLinks(vault), kTwo);
}
