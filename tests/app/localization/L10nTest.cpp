/*
 * Tests the L10n module. It covers filling placeholders in patterns, looking up English and Polish
 * plural forms, choosing a locale from preferences, reading preferred locales from the
 * environment, and installing a catalog for a scope.
 */
#include "app/localization/L10n.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace pondrel {
namespace {

// %lld, %@ and %d each take the next value, and "%n$" picks a value by position. "%%" gives a
// single percent sign, a placeholder past the last value becomes empty, and forms it does not
// know, such as %02d, %q or a trailing %, stay as written.
TEST(L10nTest, FillInsertsValuesInOrderAndByNumber) {
  struct Case {
    const char* pattern;
    std::string expected;
  };
  const Case cases[] = {
      {"%lld minutes", "5 minutes"}, {"%@ %@", "5 a"},
      {"%2$@ / %1$lld", "a / 5"},    {"100%% sure, %@", "100% sure, 5"},
      {"%@ %@ %@", "5 a "},  // a placeholder without a value becomes empty
      {"%d:%02d %q", "5:%02d %q"},   {"trailing %", "trailing %"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(L10n::fill(c.pattern, {5LL, std::string("a")}), c.expected) << c.pattern;
}

// English picks the singular form only for a count of 1, and 0 takes the plural. Some entries also
// change the verb ("are" to "is", "start" to "starts"). A key missing from the catalog is returned
// as itself.
TEST(L10nTest, EnglishCatalogGivesSingularFormsAndFallsBackToTheKey) {
  L10n::Catalog english = L10n::shippedCatalog("en");
  struct Case {
    const char* key;
    long long count;
    const char* expected;
  };
  const Case cases[] = {
      {"%lld minutes", 1, "1 minute"},
      {"%lld minutes", 0, "0 minutes"},
      {"%lld minutes", 2, "2 minutes"},
      {"%lld hours", 1, "1 hour"},
      {"%lld seconds", 1, "1 second"},
      {"%lld meetings today", 1, "1 meeting today"},
      {"%lld minutes before", 1, "1 minute before"},
      {"%lld waiting", 1, "1 waiting"},
      {"Your %lld minute timer finished.", 1, "Your 1 minute timer finished."},
      {"%lld more are waiting on you.", 1, "1 more is waiting on you."},
      {"%lld more are waiting on you.", 2, "2 more are waiting on you."},
      {"%lld other meetings start at the same time.", 1, "1 other meeting starts at the same time."},
      {"%lld other meetings start at the same time.", 3, "3 other meetings start at the same time."},
      {"Timer set for %lld minutes.", 1, "Timer set for 1 minute."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(english.format(c.key, {c.count}), c.expected) << c.key << " " << c.count;
  EXPECT_EQ(english.text("Untitled meeting"), "Untitled meeting");
}

// A catalog entry holds a default form plus forms for plural categories. The counts 1, 3 and 5
// fall into Polish "one", "few" and "many". A key the catalog lacks is still filled with its
// value.
TEST(L10nTest, PluralFormsFollowTheLocaleRules) {
  L10n::Catalog polish(
      "pl",
      {{"%lld minutes", {"%lld minuty", {{"one", "%lld minuta"}, {"few", "%lld minuty"}, {"many", "%lld minut"}}}}});
  EXPECT_EQ(polish.format("%lld minutes", {1LL}), "1 minuta");
  EXPECT_EQ(polish.format("%lld minutes", {3LL}), "3 minuty");
  EXPECT_EQ(polish.format("%lld minutes", {5LL}), "5 minut");
  EXPECT_EQ(polish.format("%lld hours", {5LL}), "5 hours");
}

// A preferred tag matches exactly or by its language part ("de-AT" gives "de"), and matching
// ignores case ("DE"). An exact "pt-BR" wins over "pt". With no match the result is "en".
TEST(L10nTest, ChoosesTheFirstAvailablePreferredLocale) {
  struct Case {
    std::vector<std::string> preferred;
    std::vector<std::string> available;
    const char* expected;
  };
  const Case cases[] = {
      {{}, {"en", "de"}, "en"},
      {{"fr-FR", "de-AT"}, {"en", "de"}, "de"},
      {{"pt-BR"}, {"en", "pt", "pt-BR"}, "pt-BR"},
      {{"DE"}, {"en", "de"}, "de"},
      {{"fr"}, {"en", "de"}, "en"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(L10n::chooseLocale(c.preferred, c.available), c.expected);
}

// The four locale variables are saved and unset first, so outside settings cannot affect the
// expectations. They are restored at the end.
TEST(L10nTest, PreferredLocalesComeFromTheEnvironment) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    unsetenv(name);
  }
  // LANGUAGE holds a colon-separated list. Underscores become hyphens, so "de_AT" gives "de-AT".
  setenv("LANGUAGE", "de_AT:fr", 1);
  setenv("LC_MESSAGES", "C", 1);
  setenv("LANG", "pt_BR.UTF-8", 1);
  // LC_MESSAGES outranks LANG even when it names no language.
  EXPECT_EQ(L10n::preferredLocales(), (std::vector<std::string>{"de-AT", "fr"}));
  // With LC_MESSAGES gone, LANG counts again: "pt_BR.UTF-8" loses its codeset and comes after the
  // LANGUAGE entries.
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(L10n::preferredLocales(), (std::vector<std::string>{"de-AT", "fr", "pt-BR"}));
  // Variables that were unset before the test are unset again, not set to empty.
  for (const auto& [name, value] : saved)
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
}

// The scope's catalog and locale replace the current ones until it is destroyed, and then the
// earlier locale comes back. A key the scoped catalog lacks reads as itself.
TEST(L10nTest, ScopeReplacesTheCurrentCatalogWhileItLives) {
  std::string before = L10n::locale();
  {
    L10n::Scope german(L10n::Catalog("de", {{"Untitled meeting", {"Unbenanntes Meeting"}}}));
    EXPECT_EQ(L10n::locale(), "de");
    EXPECT_EQ(L10n::text("Untitled meeting"), "Unbenanntes Meeting");
    EXPECT_EQ(L10n::text("Untitled reminder"), "Untitled reminder");
  }
  EXPECT_EQ(L10n::locale(), before);
}

}  // namespace
}  // namespace pondrel
