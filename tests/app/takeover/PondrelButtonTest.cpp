/*
 * Tests PondrelButton on its own: sizes and paddings per style and text scale, colours under hover
 * and increased contrast, and the hover animation with and without reduced motion. It also covers
 * key and mouse activation, the accessible name and description, and focus reporting. Focus
 * reports go to a ButtonFocusListener ancestor, or are heard through the `focusReported` signal
 * when no such ancestor exists. `Accessibility::Scope` sets the motion and contrast preferences
 * the button reads, and a test can change them mid-way with `set`.
 */
#include "app/takeover/PondrelButton.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include "support/app/Pixels.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pondrel;
using namespace pondrel::testing;
using Style = PondrelButton::Style;

namespace {

// Content fields, as used throughout: label "Join", style, no spoken-name or description override,
// not the Return button, and the given action.
PondrelButton::Content content(Style style, std::function<void()> action = {}) {
  return {"Join", style, std::nullopt, std::nullopt, false, std::move(action)};
}

// Sends the key event straight to the widget, so the button handles it without needing a shown
// window or keyboard focus.
void key(QWidget& widget, QEvent::Type type, int key, bool autoRepeat = false,
         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(&widget, &event);
}

/// Stands in for the takeover window, counting focus reports as the controller does.
class FocusCounter : public QWidget, public ButtonFocusListener {
public:
  // One entry per focus report, in the order reported: true when a button gains focus, false when
  // it loses it.
  std::vector<bool> reports;
  void buttonFocusChanged(bool focused) override { reports.push_back(focused); }
};

}  // namespace

// Each style has its own font size and paddings, all multiplied by the text scale. Primary at 1.3:
// 26 → 33.8, 44 → 57.2 and 22 → 28.6.
TEST(PondrelButton, SizesFollowTheStyleAndTheTextScale) {
  struct Row {
    Style style;
    double scale;
    double font, horizontal, vertical;
  };
  const Row rows[] = {
      {Style::primary, 1.0, 26, 44, 22},   {Style::primary, 1.3, 33.8, 57.2, 28.6},
      {Style::secondary, 1.0, 20, 28, 16}, {Style::secondary, 1.3, 26, 36.4, 20.8},
      {Style::compact, 1.0, 17, 20, 9},    {Style::subtle, 1.0, 17, 22, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(row.style) << " at " << row.scale);
    PondrelButton button(content(row.style), row.scale);
    EXPECT_NEAR(Fonts::designSize(button.labelFont()), row.font, 1e-9);
    EXPECT_EQ(button.labelFont().weight(), QFont::Bold);
    EXPECT_NEAR(button.horizontalPadding(), row.horizontal, 1e-9);
    EXPECT_NEAR(button.verticalPadding(), row.vertical, 1e-9);
    // The shape is the text plus the paddings; the ring and hover growth fit in the outset.
    QRectF shape = button.shapeRect();
    // The shape is at least the two horizontal paddings wide, with the label's width on top.
    EXPECT_GE(shape.width(), 2 * row.horizontal);
    QMargins outset = button.outset();
    EXPECT_GE(outset.left(), PondrelButton::kRingOffset * PondrelButton::kHoverScale);
    // The size hint is the shape's width, truncated to an integer, plus the left and right outsets
    // that leave room for the ring and hover growth.
    EXPECT_EQ(button.sizeHint().width(), static_cast<int>(shape.width()) + outset.left() + outset.right());
  }
  EXPECT_EQ(PondrelButton::kCornerRadius, 18);
}

TEST(PondrelButton, ColoursByStyleHoverAndContrast) {
  // Reduced motion makes hover colours jump straight to their final values, so `fill()` can be
  // read right after `sendEnter`.
  Accessibility::Scope preferences({.reduceMotion = true, .increaseContrast = false});
  const QColor accent = Theme::accent(), accentHover = Theme::accentHover();
  struct Row {
    Style style;
    QColor fill, hoveredFill, text, contrastText;
  };
  // Under increased contrast only primary text changes, to `onAccent`; compact already uses it.
  const Row rows[] = {
      {Style::primary, accent, accentHover, Theme::text(), Theme::onAccent()},
      {Style::compact, accent, accentHover, Theme::onAccent(), Theme::onAccent()},
      {Style::secondary, Theme::buttonFill(), Theme::buttonFillHover(), Theme::text(), Theme::text()},
      {Style::subtle, Theme::buttonFill(), Theme::buttonFillHover(), Theme::text(), Theme::text()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.style));
    PondrelButton button(content(row.style));
    EXPECT_TRUE(near(button.fill(), row.fill));
    EXPECT_EQ(button.textColor(), row.text);
    EXPECT_EQ(button.borderWidth(), 0);
    sendEnter(button);
    EXPECT_TRUE(near(button.fill(), row.hoveredFill));
    preferences.set({.reduceMotion = true, .increaseContrast = true});
    EXPECT_EQ(button.textColor(), row.contrastText);
    EXPECT_EQ(button.borderWidth(), 2);
    // Contrast is switched back before the next row, because all rows share one preferences scope.
    preferences.set({.reduceMotion = true, .increaseContrast = false});
  }
}

// Renders a primary button at the large text scale with increased contrast, then samples pixels
// for the white border, the accent fill, the transparent outset and the on-accent label ink.
TEST(PondrelButton, IncreasedContrastDrawsAWhiteBorderAndOnAccentText) {
  Accessibility::Scope preferences({.reduceMotion = false, .increaseContrast = true});
  PondrelButton button(content(Style::primary), alertTextScale(true));
  button.resize(button.sizeHint());
  QImage image = rendered(button);
  QRectF shape = button.shapeRect();
  int midY = static_cast<int>(shape.center().y());
  // The 2-pixel border inside the left edge is white at 0.9 over the accent.
  QColor border = image.pixelColor(static_cast<int>(shape.left()) + 1, midY);
  EXPECT_GT(border.red(), 240);
  EXPECT_GT(border.blue(), 220);
  // Inside the padding the fill is the accent.
  EXPECT_TRUE(near(image.pixelColor(static_cast<int>(shape.left() + 10), midY), Theme::accent()));
  // Outside the shape nothing is painted.
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  // The title is drawn in the look's on-accent colour: its darkest pixels are that colour.
  QColor onAccent = Theme::onAccent();
  bool found = false;
  // Searches the label area for a pixel within tolerance 6 of `onAccent`, stopping at the first
  // match.
  for (int x = static_cast<int>(shape.left() + button.horizontalPadding()); x < shape.right() - 57 && !found; ++x)
    for (int y = static_cast<int>(shape.top()); y < shape.bottom() && !found; ++y)
      found = near(image.pixelColor(x, y), onAccent, 6);
  EXPECT_TRUE(found);
}

// With reduced motion, hover sets the final fill alpha 0.22 at once and never grows the button.
// With motion, the fill animates to 0.22 and the scale to 1.03 within 2 s, then back to 0.12 and
// 1.0 after leaving.
TEST(PondrelButton, HoverAnimatesFillAndScaleUnlessMotionIsReduced) {
  {
    Accessibility::Scope preferences({.reduceMotion = true, .increaseContrast = false});
    PondrelButton button(content(Style::secondary));
    sendEnter(button);
    EXPECT_FALSE(button.isHoverAnimating());
    EXPECT_NEAR(button.fill().alphaF(), 0.22, 0.005);
    EXPECT_EQ(button.hoverScale(), 1.0);
  }
  PondrelButton button(content(Style::secondary));
  EXPECT_EQ(button.hoverScale(), 1.0);
  sendEnter(button);
  EXPECT_TRUE(button.isHovering());
  EXPECT_TRUE(button.isHoverAnimating());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !button.isHoverAnimating(); }, 2000));
  EXPECT_NEAR(button.fill().alphaF(), 0.22, 0.005);
  EXPECT_NEAR(button.hoverScale(), 1.03, 1e-9);
  sendLeave(button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !button.isHoverAnimating(); }, 2000));
  EXPECT_NEAR(button.fill().alphaF(), 0.12, 0.005);
  EXPECT_EQ(button.hoverScale(), 1.0);
}

// Return, keypad Enter and Space each run the action once per press and release. Each autorepeated
// press runs it again, so two repeats take `runs` from 3 to 5, while Escape and other keys do
// nothing.
TEST(PondrelButton, ReturnKeypadEnterAndSpacePressAndRepeat) {
  int runs = 0;
  PondrelButton button(content(Style::secondary, [&] { ++runs; }));
  key(button, QEvent::KeyPress, Qt::Key_Return);
  key(button, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(runs, 1);
  key(button, QEvent::KeyPress, Qt::Key_Enter, false, Qt::KeypadModifier);
  key(button, QEvent::KeyRelease, Qt::Key_Enter, false, Qt::KeypadModifier);
  EXPECT_EQ(runs, 2);
  key(button, QEvent::KeyPress, Qt::Key_Space);
  key(button, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(runs, 3);
  // A held key repeats.
  key(button, QEvent::KeyPress, Qt::Key_Return, true);
  key(button, QEvent::KeyPress, Qt::Key_Return, true);
  EXPECT_EQ(runs, 5);
  key(button, QEvent::KeyPress, Qt::Key_Escape);
  key(button, QEvent::KeyPress, Qt::Key_A);
  EXPECT_EQ(runs, 5);
}

TEST(PondrelButton, ClicksCountOnlyOnTheShape) {
  int runs = 0;
  PondrelButton button(content(Style::primary, [&] { ++runs; }));
  button.resize(button.sizeHint());
  // Only a click on the drawn shape runs the action; (1, 1) lies in the outset around it.
  QTest::mouseClick(&button, Qt::LeftButton, {}, button.shapeRect().center().toPoint());
  EXPECT_EQ(runs, 1);
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(runs, 1);
}

// Without an override, the accessible name falls back to the label and the description is empty;
// with overrides, both are spoken as given.
TEST(PondrelButton, ScreenReaderNameAndHint) {
  PondrelButton plain(content(Style::secondary));
  PondrelButton labelled({"5 min",
                          Style::secondary,
                          QString("Snooze for 5 minutes"),
                          QString("Brings this alert back later."),
                          false,
                          {}});
  QAccessibleInterface* plainAccessible = QAccessible::queryAccessibleInterface(&plain);
  QAccessibleInterface* labelledAccessible = QAccessible::queryAccessibleInterface(&labelled);
  ASSERT_TRUE(plainAccessible && labelledAccessible);
  EXPECT_EQ(plainAccessible->text(QAccessible::Name), "Join");
  EXPECT_EQ(plainAccessible->text(QAccessible::Description), "");
  EXPECT_EQ(labelledAccessible->text(QAccessible::Name), "Snooze for 5 minutes");
  EXPECT_EQ(labelledAccessible->text(QAccessible::Description), "Brings this alert back later.");
  EXPECT_EQ(labelledAccessible->role(), QAccessible::Button);
}

// When the window becomes active, the button marked to press on Return takes focus and reports
// true once to the listener ancestor, and only it draws the ring. Tabbing to the other button
// reports false then true, and the ring moves with focus.
TEST(PondrelButton, TheReturnButtonTakesFocusAndButtonsReportFocusChanges) {
  FocusCounter window;
  auto* layout = new QHBoxLayout(&window);
  auto* main = new PondrelButton({"Open", Style::primary, std::nullopt, std::nullopt, true, {}});
  auto* other = new PondrelButton(content(Style::secondary));
  layout->addWidget(main);
  layout->addWidget(other);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return main->hasFocus(); }, 2000));
  EXPECT_EQ(window.reports, std::vector<bool>{true});
  EXPECT_EQ(main->ringWidth(), PondrelButton::kRingWidth);
  EXPECT_EQ(other->ringWidth(), 0);

  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(window.reports, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(main->ringWidth(), 0);
}

// With no listener ancestor, focus is still reported through the `focusReported` signal.
TEST(PondrelButton, AButtonOutsideATakeoverReportsToNobody) {
  std::vector<bool> reports;  // outlives the window, whose closing moves focus once more
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* button = new PondrelButton({"Open", Style::primary, std::nullopt, std::nullopt, true, {}});
  layout->addWidget(button);
  QObject::connect(button, &PondrelButton::focusReported, [&](bool focused) { reports.push_back(focused); });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 2000));
  EXPECT_EQ(reports, std::vector<bool>{true});
}
