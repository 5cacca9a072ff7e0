/*
 * Checks that DesktopBrowserOpener refuses anything but a well-formed web address: other schemes,
 * a bare path, and a host containing a space.
 */
#include "platform/desktop/DesktopBrowserOpener.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(DesktopBrowserOpener, HandsOnlyWebAddressesToTheDesktop) {
  DesktopBrowserOpener opener;
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "pondrel://alert?title=x", "/oauth2redirect",
                              "https://exa mple.com/"})
    EXPECT_FALSE(opener.open(address)) << address;
}
