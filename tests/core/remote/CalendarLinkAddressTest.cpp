/*
 * Checks that CalendarLinkAddress::normalize turns webcal, webcals and https links into https
 * Urls, ignoring scheme case and surrounding whitespace while keeping host, port, path and query
 * as written. It returns nothing for plain http, other schemes, blank or host-less links, links
 * without "//", and links with a space in the host or bytes it will not accept.
 */
#include "core/remote/CalendarLinkAddress.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(CalendarLinkAddress, AcceptedLinksBecomeHttps) {
  struct Case {
    const char* link;
    const char* expected;
  };
  const Case cases[] = {
      {"WEBCAL://Calendar.Example.com/Feeds/Team.ics", "https://Calendar.Example.com/Feeds/Team.ics"},
      {"webcals://calendar.example.com/a.ics?token=AbC", "https://calendar.example.com/a.ics?token=AbC"},
      {"HTTPS://p01-caldav.example.com/published/2/MTIz", "https://p01-caldav.example.com/published/2/MTIz"},
      {"  webcal://example.com/cal.ics \n", "https://example.com/cal.ics"},
      {"webcal://example.com:8443", "https://example.com:8443"},
  };
  for (const auto& c : cases) {
    // Presence is asserted before text() is read, so a refused link ends that case instead of
    // reading an empty optional.
    std::optional<Url> url = CalendarLinkAddress::normalize(c.link);
    ASSERT_TRUE(url) << c.link;
    EXPECT_EQ(url->text(), c.expected) << c.link;
  }
}

TEST(CalendarLinkAddress, UnusableLinksAreRefused) {
  for (const char* link : {"http://example.com/cal.ics", "ftp://example.com/cal.ics", "", "   ", "webcal://",
                           "https://", "webcal:///path.ics", "example.com/cal.ics", "webcal:example.com",
                           "webcal://exa mple.com/x", "https://user@/x", "webcal://example.com/\xc3\xa9.ics"})
    EXPECT_FALSE(CalendarLinkAddress::normalize(link).has_value()) << link;
}
