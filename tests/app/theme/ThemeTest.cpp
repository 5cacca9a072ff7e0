/*
 * Tests Theme's process-wide look: the ember default, switching looks, the palette table for every
 * look, and accessors that follow the current look. It also covers fixed white tones and increased
 * contrast, and colour parsing with its fallback to black. The fixture puts ember back after each
 * test so the look does not leak between tests.
 */
#include "app/theme/Accessibility.h"
#include "app/theme/ColorHex.h"
#include "app/theme/Theme.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

/// Puts the process-wide look back after each test.
class ThemeTest : public ::testing::Test {
protected:
  void TearDown() override { Theme::use(Look::ember); }
};

}  // namespace

TEST_F(ThemeTest, StartsWithEmberAndSwitchesLooks) {
  // Relies on ember being current at start, which TearDown keeps true for every test after the
  // first.
  EXPECT_EQ(Theme::look(), Look::ember);
  EXPECT_EQ(Theme::accent(), QColor(0xFF, 0x5A, 0x36));
  // Switching to the look already in use leaves it unchanged.
  Theme::use(Look::ember);
  EXPECT_EQ(Theme::look(), Look::ember);

  Theme::use(Look::plum);
  EXPECT_EQ(Theme::look(), Look::plum);
  EXPECT_EQ(Theme::accent(), QColor(0xA2, 0x5C, 0xF0));
  EXPECT_EQ(Theme::go(), QColor(0x3D, 0xDC, 0x97));
  EXPECT_EQ(Theme::onAccent(), QColor(0x12, 0x06, 0x1F));
}

TEST_F(ThemeTest, PaletteTableFollowsTheLookCases) {
  struct Row {
    Look look;
    Palette palette;
  };
  const Row rows[] = {
      {Look::ember, {"#0B1020", "#FF5A36", "#FF7455", "#FFB04D", "#3DDC97", "#1A0A05"}},
      {Look::harbor, {"#07131F", "#2F7CF6", "#4E91FF", "#7FD1FF", "#3DDC97", "#040B18"}},
      {Look::moss, {"#0B1912", "#2FA36B", "#3DBA7E", "#D6E36A", "#9BE7C4", "#04140C"}},
      {Look::plum, {"#150C22", "#A25CF0", "#B377FF", "#F2A7E0", "#3DDC97", "#12061F"}},
      {Look::graphite, {"#131316", "#E5484D", "#F2646A", "#F5C26B", "#3DDC97", "#1A0506"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(toText(row.look)));
    EXPECT_EQ(Theme::palette(row.look), row.palette);
    // Every built-in text reads; none falls back to black.
    for (const std::string& text : {row.palette.background, row.palette.accent, row.palette.accentHover,
                                    row.palette.highlight, row.palette.go, row.palette.onAccent})
      EXPECT_TRUE(colorFromPondrelHex(text)) << text;
  }
  // Reading a palette leaves the current look alone.
  EXPECT_EQ(Theme::look(), Look::ember);
}

TEST_F(ThemeTest, AccessorsReadTheCurrentLookAtEveryCall) {
  Theme::use(Look::harbor);
  // Each accessor reads the look current at the moment it is called, so the same call gives a new
  // colour after Theme::use.
  EXPECT_EQ(Theme::background(), QColor(0x07, 0x13, 0x1F));
  EXPECT_EQ(Theme::accentHover(), QColor(0x4E, 0x91, 0xFF));
  EXPECT_EQ(Theme::highlight(), QColor(0x7F, 0xD1, 0xFF));
  Theme::use(Look::graphite);
  EXPECT_EQ(Theme::background(), QColor(0x13, 0x13, 0x16));
}

TEST_F(ThemeTest, FixedWhites) {
  EXPECT_EQ(Theme::text(), QColor(255, 255, 255));
  EXPECT_NEAR(Theme::buttonFill().alphaF(), 0.12, 0.002);
  EXPECT_NEAR(Theme::buttonFillHover().alphaF(), 0.22, 0.002);
  EXPECT_NEAR(Theme::hairline().alphaF(), 0.10, 0.002);
  EXPECT_EQ(Theme::hairline().rgb(), QColor(Qt::white).rgb());
}

TEST_F(ThemeTest, DimmedWhiteTurnsPlainUnderIncreasedContrast) {
  EXPECT_NEAR(Theme::dimmedWhite(0.62).alphaF(), 0.62, 0.002);
  // The scope turns on increased contrast for its lifetime, and dimmedWhite then gives opaque
  // white.
  Accessibility::Scope contrast({.reduceMotion = false, .increaseContrast = true});
  EXPECT_EQ(Theme::dimmedWhite(0.62), QColor(Qt::white));
}

TEST(ColorHex, GivesOpaqueColoursOrNone) {
  // Surrounding spaces are trimmed and lowercase digits are accepted. The result is always opaque.
  auto color = colorFromPondrelHex(" #ff5a36 ");
  ASSERT_TRUE(color);
  EXPECT_EQ(*color, QColor(255, 90, 54));
  EXPECT_EQ(color->alpha(), 255);
  // The three-digit short form is not accepted.
  EXPECT_EQ(colorFromPondrelHex("#FFF"), std::nullopt);
  // A string without the leading # and with a trailing newline is unreadable, so colorOrBlack
  // returns black.
  EXPECT_EQ(colorOrBlack("FF5A36\n"), QColor(Qt::black));
  EXPECT_EQ(colorOrBlack("#3DDC97"), QColor(0x3D, 0xDC, 0x97));
}
