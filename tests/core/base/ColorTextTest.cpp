/*
 * Tests that readColorText accepts exactly six hex digits in either case, with one optional
 * leading '#' and surrounding spaces, tabs or no-break spaces, and returns nullopt for anything
 * else.
 */
#include "core/base/ColorText.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(ColorText, ReadsSixDigitsWithOrWithoutHashAndSurroundingBlanks) {
  for (const char* text : {"#FF5A36", "FF5A36", " ff5a36 ", "\t#ff5A36\t", "\u00A0#FF5A36"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readColorText(text), (Rgb{255, 90, 54}));
  }
  EXPECT_EQ(readColorText("#000000"), (Rgb{0, 0, 0}));
  EXPECT_EQ(readColorText("#ffffff"), (Rgb{255, 255, 255}));
}

TEST(ColorText, RejectsEverythingElse) {
  // Line breaks at either end are not trimmed as blanks are, and signs, "0x", inner spaces and
  // full-width digits all fail.
  for (const char* text : {"#FFF", "FF5A3", "FF5A36A", "##FF5A36", "FF5A3G", "", "#", "FF5A36\n", "\nFF5A36", "+FF5A3",
                           "-00000", "-00001", "FF 5A36", "0xFF5A", "#FF5A36 #", "ＦＦ５Ａ３６"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readColorText(text), std::nullopt);
  }
}
