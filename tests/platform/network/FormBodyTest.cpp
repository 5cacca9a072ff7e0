/*
 * Checks formBody's percent-encoding: unreserved characters pass unchanged, others including é (as
 * its two UTF-8 bytes) are escaped, and no pairs give an empty body.
 */
#include "platform/network/FormBody.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

TEST(FormBody, EncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(formBody({{"a b", "x+y/z"}, {"tilde", "~-._AZaz09"}, {"é&=", ""}}),
            "a%20b=x%2By%2Fz&tilde=~-._AZaz09&%C3%A9%26%3D=");
  EXPECT_EQ(formBody({}), "");
}

}  // namespace
}  // namespace pondrel
