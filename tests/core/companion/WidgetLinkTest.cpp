/*
 * Tests the widget's custom-scheme links: parse turns text into a WidgetLink through Url, and
 * joinURL and openURL build links that must parse back to the same WidgetLink.
 */
#include "core/companion/WidgetLink.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Chains the two parsers, so text that is not a URL at all yields nullopt, the same as a link that
// is not recognised.
std::optional<WidgetLink> parse(const std::string& text) {
  std::optional<Url> url = Url::parse(text);
  return url ? WidgetLink::parse(*url) : std::nullopt;
}

TEST(WidgetLinkTest, ParsesTheTwoTargetsAndNothingElse) {
  struct Case {
    std::string url;
    std::optional<WidgetLink> expected;
  };
  // Scheme and host match in any case, and extra query keys or a fragment are ignored. The id key
  // is case-sensitive, percent-decoded, taken from its first occurrence and must be non-empty, so
  // an empty first id fails even when a later one is set.
  const Case cases[] = {
      {"pondrel://widget-open", WidgetLink::open()},
      {"PONDREL://WIDGET-OPEN?id=x#frag", WidgetLink::open()},
      {"pondrel://widget-join?id=abc%7C123", WidgetLink::join("abc|123")},
      {"pondrel://Widget-Join?other=1&id=a&id=b", WidgetLink::join("a")},
      {"pondrel://widget-join?id=", std::nullopt},
      {"pondrel://widget-join?id", std::nullopt},
      {"pondrel://widget-join", std::nullopt},
      {"pondrel://widget-join?ID=abc", std::nullopt},
      {"pondrel://widget-join?id=&id=abc", std::nullopt},
      {"pondrel://pause", std::nullopt},
      {"https://widget-open", std::nullopt},
      {"widget-open", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse(c.url), c.expected) << c.url;
}

TEST(WidgetLinkTest, AJoinURLCarriesAnyIdThroughUnchanged) {
  // The ids hold separators, spaces, a plus sign, query punctuation and non-ASCII letters, so
  // joinURL must escape each one and parse must undo it exactly.
  for (const std::string id : {"event|1767261600", "a b+c&d=e", "Zürich"}) {
    Url url = WidgetLink::joinURL(id);
    EXPECT_EQ(WidgetLink::parse(url), WidgetLink::join(id)) << url.text();
  }
  // An empty id cannot form a join link, so joinURL gives the open link instead.
  EXPECT_EQ(WidgetLink::joinURL("").text(), "pondrel://widget-open");
  EXPECT_EQ(WidgetLink::openURL().text(), "pondrel://widget-open");
}

}  // namespace
}  // namespace pondrel
