/*
 * Checks that ToggleRow flips a flag, bound through a getter and setter pair, when it is clicked
 * anywhere in the row, and that it updates its switch, symbol and tile colours. Screen readers
 * must find one checkbox whose value text comes from the given on and off labels. Display
 * preferences are fixed through Accessibility::Scope so the colours are predictable.
 */
#include "app/widgets/ToggleRow.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Theme.h"
#include "app/widgets/Switch.h"

#include "support/app/Pixels.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

const DisplayPreferences kPlain{.reduceMotion = true, .increaseContrast = false};
const DisplayPreferences kContrast{.reduceMotion = true, .increaseContrast = true};

}  // namespace

TEST(ToggleRow, AClickAnywhereFlipsTheBoundFlagOnce) {
  Accessibility::Scope preferences(kPlain);
  bool value = false;
  int writes = 0;
  // The setter counts its writes, so a click that wrote twice would show up.
  ToggleRow row("speaker.wave.2.fill", "Play a sound",
                {[&] { return value; },
                 [&](bool on) {
                   value = on;
                   ++writes;
                 }},
                {"On", "Off"});
  row.resize(300, row.sizeHint().height());
  EXPECT_FALSE(row.drawnSwitch().isOn());
  EXPECT_TRUE(near(row.symbolColor(), QColor::fromRgbF(1, 1, 1, 0.62f)));

  // The empty space between the title and the switch.
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(220, row.height() / 2));
  EXPECT_TRUE(value);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(row.drawnSwitch().isOn());
  EXPECT_EQ(row.symbolColor(), Theme::highlight());
  EXPECT_NEAR(row.tileColor().alphaF(), 0.22, 0.005);

  // A click at the far left flips the flag back, again with exactly one write.
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, row.height() / 2));
  EXPECT_FALSE(value);
  EXPECT_EQ(writes, 2);

  // Changing the preferences of a live scope changes the row's symbol colour without the row being
  // rebuilt.
  preferences.set(kContrast);
  EXPECT_EQ(row.symbolColor(), QColor(Qt::white));
}

TEST(ToggleRow, ScreenReadersMeetOneCheckBoxWithAnOnOffValue) {
  bool value = true;
  ToggleRow row("sun.max.fill", "Include all-day events", {[&] { return value; }, [&](bool on) { value = on; }},
                {"On", "Off"});
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
  ASSERT_TRUE(accessible);
  EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Include all-day events");
  EXPECT_EQ(accessible->text(QAccessible::Value), "On");
  EXPECT_TRUE(accessible->state().checked);
  EXPECT_EQ(accessible->childCount(), 0);
  // The value text and checked state follow the getter, so changing the flag directly shows at
  // once.
  value = false;
  EXPECT_EQ(accessible->text(QAccessible::Value), "Off");
  EXPECT_FALSE(accessible->state().checked);
  // The accessible toggle action goes through the setter, just as a click does.
  accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(value);
}
