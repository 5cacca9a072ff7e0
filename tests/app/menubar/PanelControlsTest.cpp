#include "app/menubar/Chip.h"
#include "app/menubar/FooterButton.h"
#include "app/menubar/PrimaryButton.h"
#include "app/menubar/Switch.h"
#include "app/menubar/ToggleRow.h"
#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include "support/app/Pixels.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::test;

namespace {

const DisplayPreferences kPlain{.reduceMotion = true, .increaseContrast = false};
const DisplayPreferences kContrast{.reduceMotion = true, .increaseContrast = true};

}  // namespace

TEST(PrimaryButton, AccentCapsuleWithGlowThatBrightensOnHover) {
  Accessibility::Scope preferences(kPlain);
  int runs = 0;
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* button = new PrimaryButton("Join Zoom", "video.fill", [&] { ++runs; });
  layout->addWidget(button);
  host.resize(320, 100);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  EXPECT_EQ(button->gradientTop(), Theme::accentHover());
  EXPECT_EQ(button->gradientBottom(), Theme::accent());
  EXPECT_EQ(button->shadowBlur(), 9);
  EXPECT_EQ(button->borderWidth(), 0);
  EXPECT_EQ(button->label().symbol, "video.fill");
  EXPECT_NEAR(Fonts::designSize(button->label().titleFont), 14, 1e-9);
  EXPECT_GE(button->height(), 20 + 17);
  EXPECT_EQ(button->width(), 280);

  QImage image = rendered(host);
  QRect shape = button->geometry();
  int x = shape.left() + 40;
  EXPECT_TRUE(near(image.pixelColor(x, shape.top() + 1), Theme::accentHover(), 8));
  EXPECT_TRUE(near(image.pixelColor(x, shape.bottom() - 1), Theme::accent(), 8));
  // The glow shows below the capsule.
  QColor glow = image.pixelColor(shape.center().x(), shape.bottom() + 4);
  EXPECT_GT(glow.alpha(), 10);
  EXPECT_GT(glow.red(), glow.blue());

  sendEnter(*button);
  EXPECT_EQ(button->gradientTop(), Theme::highlight());
  EXPECT_EQ(button->shadowBlur(), 14);
  sendLeave(*button);
  EXPECT_EQ(button->gradientTop(), Theme::accentHover());

  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_EQ(runs, 1);
  // The rounded end's corner lies outside the capsule.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(runs, 1);

  preferences.set(kContrast);
  EXPECT_EQ(button->borderWidth(), 2);
}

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
  const Row rows[] = {
      {true, false, Theme::onAccent(), Theme::accentHover(), Theme::accent(), clear, 1},
      {true, true, Theme::onAccent(), Theme::accentHover(), Theme::accent(), clear, 1},
      {false, false, Theme::text(), white10, white10, white14, 1},
      {false, true, Theme::text(), white20, white20, white14, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.selected << row.hovered);
    Chip chip("5 min", row.selected, std::nullopt, {});
    if (row.hovered)
      sendEnter(chip);
    EXPECT_EQ(chip.textColor(), row.text);
    EXPECT_TRUE(near(chip.fillTop(), row.top));
    EXPECT_TRUE(near(chip.fillBottom(), row.bottom));
    EXPECT_TRUE(near(chip.borderColor(), row.border));
    EXPECT_EQ(chip.borderWidth(), row.borderWidth);
    preferences.set(kContrast);
    EXPECT_TRUE(near(chip.borderColor(), QColor::fromRgbF(1, 1, 1, 0.9f)));
    EXPECT_EQ(chip.borderWidth(), 2);
    preferences.set(kPlain);
  }
}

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
  selectedAccessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(runs, 2);
}

TEST(ToggleRow, AClickAnywhereFlipsTheBoundFlagOnce) {
  Accessibility::Scope preferences(kPlain);
  bool value = false;
  int writes = 0;
  ToggleRow row("speaker.wave.2.fill", "Play a sound", {[&] { return value; }, [&](bool on) {
                                                          value = on;
                                                          ++writes;
                                                        }});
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

  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, row.height() / 2));
  EXPECT_FALSE(value);
  EXPECT_EQ(writes, 2);

  preferences.set(kContrast);
  EXPECT_EQ(row.symbolColor(), QColor(Qt::white));
}

TEST(ToggleRow, ScreenReadersMeetOneCheckBoxWithAnOnOffValue) {
  bool value = true;
  ToggleRow row("sun.max.fill", "Include all-day events", {[&] { return value; }, [&](bool on) { value = on; }});
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
  ASSERT_TRUE(accessible);
  EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Include all-day events");
  EXPECT_EQ(accessible->text(QAccessible::Value), "On");
  EXPECT_TRUE(accessible->state().checked);
  EXPECT_EQ(accessible->childCount(), 0);
  value = false;
  EXPECT_EQ(accessible->text(QAccessible::Value), "Off");
  EXPECT_FALSE(accessible->state().checked);
  accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(value);
}

TEST(Switch, KnobSidesAndSliding) {
  {
    Accessibility::Scope preferences(kPlain);
    Switch drawn(false);
    EXPECT_EQ(drawn.size(), QSize(36, 21));
    EXPECT_EQ(drawn.knobRect(), QRectF(2, 2, 17, 17));
    drawn.setOn(true);
    // Reduced motion: the knob jumps.
    EXPECT_FALSE(drawn.isSliding());
    EXPECT_EQ(drawn.knobRect(), QRectF(17, 2, 17, 17));
    QImage on = rendered(drawn);
    EXPECT_TRUE(near(on.pixelColor(25, 10), QColor(Qt::white)));
    EXPECT_GT(on.pixelColor(8, 10).red(), 200);  // the ember accent track
  }
  Accessibility::Scope preferences({.reduceMotion = false, .increaseContrast = false});
  Switch drawn(true);
  drawn.setOn(false);
  EXPECT_TRUE(drawn.isSliding());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn.isSliding(); }, 2000));
  EXPECT_EQ(drawn.knobPosition(), 0);
  QImage off = rendered(drawn);
  EXPECT_TRUE(near(off.pixelColor(30, 10), QColor::fromRgbF(1, 1, 1, 0.16f), 4));
}

TEST(FooterButton, ColoursByHoverAndContrast) {
  Accessibility::Scope preferences(kPlain);
  int runs = 0;
  FooterButton button("Quit", "power", [&] { ++runs; });
  EXPECT_TRUE(near(button.contentColor(), QColor::fromRgbF(1, 1, 1, 0.7f)));
  EXPECT_NEAR(button.fillColor().alphaF(), 0.07, 0.005);
  EXPECT_EQ(button.borderWidth(), 0);
  sendEnter(button);
  EXPECT_EQ(button.contentColor(), Theme::text());
  EXPECT_NEAR(button.fillColor().alphaF(), 0.14, 0.005);
  sendLeave(button);
  preferences.set(kContrast);
  EXPECT_EQ(button.contentColor(), QColor(Qt::white));
  EXPECT_EQ(button.borderWidth(), 2);

  button.resize(120, button.sizeHint().height());
  EXPECT_EQ(button.height(), static_cast<int>(std::ceil(button.label().size().height() + 18)));
  QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
  EXPECT_EQ(runs, 1);
}
