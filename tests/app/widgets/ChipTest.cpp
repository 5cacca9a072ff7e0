/*
 * Tests Chip's colours, title shrinking and accessibility. Accessibility::Scope sets display
 * preferences for the test, and set switches them mid-test. Each row therefore checks plain
 * colours, then raised contrast, then restores plain for the next row. Colours are compared with
 * near, which allows for rounding.
 */
#include "app/widgets/Chip.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include "support/app/Pixels.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// Both keep reduced motion on, so only contrast varies.
const DisplayPreferences kPlain{.reduceMotion = true, .increaseContrast = false};
const DisplayPreferences kContrast{.reduceMotion = true, .increaseContrast = true};

}  // namespace

TEST(Chip, ColoursBySelectionHoverAndContrast) {
  Accessibility::Scope preferences(kPlain);
  struct Row {
    bool selected;
    bool hovered;
    QColor text, top, bottom, border;
    double borderWidth;
  };
  const QColor white10 = QColor::fromRgbF(1, 1, 1, 0.1f), white20 = QColor::fromRgbF(1, 1, 1, 0.2f);
  const QColor white14 = QColor::fromRgbF(1, 1, 1, 0.14f), clear = QColor::fromRgbF(1, 1, 1, 0);
  // Selected chips fill with the accent shades and show no border, hovered or not. Unselected
  // chips use white at 10% alpha, or 20% when hovered, with a 14% white border.
  const Row rows[] = {
      {true, false, Theme::onAccent(), Theme::accentHover(), Theme::accent(), clear, 1},
      {true, true, Theme::onAccent(), Theme::accentHover(), Theme::accent(), clear, 1},
      {false, false, Theme::text(), white10, white10, white14, 1},
      {false, true, Theme::text(), white20, white20, white14, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.selected << row.hovered);
    Chip chip("5 min", row.selected, std::nullopt, {});
    if (row.hovered)
      sendEnter(chip);
    EXPECT_EQ(chip.textColor(), row.text);
    EXPECT_TRUE(near(chip.fillTop(), row.top));
    EXPECT_TRUE(near(chip.fillBottom(), row.bottom));
    EXPECT_TRUE(near(chip.borderColor(), row.border));
    EXPECT_EQ(chip.borderWidth(), row.borderWidth);
    // Raised contrast gives a 90% white border of width 2 in every row.
    preferences.set(kContrast);
    EXPECT_TRUE(near(chip.borderColor(), QColor::fromRgbF(1, 1, 1, 0.9f)));
    EXPECT_EQ(chip.borderWidth(), 2);
    preferences.set(kPlain);
  }
}

// At its size hint the title is 11.5. At 90% of that width it shrinks somewhat, and at 20 pixels
// it stops at 80% of 11.5, which is 9.2, rather than shrinking further.
TEST(Chip, ShrinksALongTitleToFourFifthsBeforeCutting) {
  Chip chip("Tomorrow morning", false, std::nullopt, {});
  chip.resize(chip.sizeHint());
  EXPECT_NEAR(Fonts::designSize(chip.titleFont()), 11.5, 1e-9);
  chip.resize(static_cast<int>(chip.sizeHint().width() * 0.9), chip.sizeHint().height());
  double shrunk = Fonts::designSize(chip.titleFont());
  EXPECT_LT(shrunk, 11.5);
  EXPECT_GE(shrunk, 11.5 * 0.8);
  chip.resize(20, chip.sizeHint().height());
  EXPECT_NEAR(Fonts::designSize(chip.titleFont()), 11.5 * 0.8, 1e-9);
}

TEST(Chip, SpokenLabelSelectionAndClicks) {
  int runs = 0;
  // The optional third argument replaces the spoken name; without it, the title is spoken.
  Chip selected("1 min", true, QString("Take over 1 minute before"), [&] { ++runs; });
  Chip plain("Resume", false, std::nullopt, {});
  QAccessibleInterface* selectedAccessible = QAccessible::queryAccessibleInterface(&selected);
  QAccessibleInterface* plainAccessible = QAccessible::queryAccessibleInterface(&plain);
  EXPECT_EQ(selectedAccessible->text(QAccessible::Name), "Take over 1 minute before");
  EXPECT_EQ(selectedAccessible->role(), QAccessible::Button);
  EXPECT_TRUE(selectedAccessible->state().selected);
  EXPECT_FALSE(selectedAccessible->state().checkable);
  EXPECT_EQ(plainAccessible->text(QAccessible::Name), "Resume");
  EXPECT_FALSE(plainAccessible->state().selected);

  selected.resize(selected.sizeHint());
  QTest::mouseClick(&selected, Qt::LeftButton, {}, selected.rect().center());
  EXPECT_EQ(runs, 1);
  // Selection belongs to the owner: a click does not change it.
  EXPECT_TRUE(selected.isSelected());
  // The accessible press action runs the same callback as a click.
  selectedAccessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(runs, 2);
}
