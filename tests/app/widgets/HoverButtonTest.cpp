/*
 * Checks that HoverButton reports hover and keyboard focus once per real change and runs its
 * action on a left click. A subclass records each hoverChanged and keyboardFocusChanged call
 * instead of painting. Events go through sendEvent, which delivers them synchronously, so each
 * assertion sees the state right after its event.
 */
#include "app/widgets/HoverButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace pondrel;

namespace {

/// Keeps what the base reports instead of painting.
class Recorder : public HoverButton {
public:
  using HoverButton::HoverButton;
  std::vector<bool> hovers;
  std::vector<bool> focuses;

protected:
  void paintEvent(QPaintEvent*) override {}
  void hoverChanged(bool hovering) override { hovers.push_back(hovering); }
  void keyboardFocusChanged(bool focused) override { focuses.push_back(focused); }
};

void send(QWidget& widget, QEvent& event) { QCoreApplication::sendEvent(&widget, &event); }

}  // namespace

TEST(HoverButton, TracksHoverAndFocusOnceEachAndRunsItsActionOnAClick) {
  int runs = 0;
  Recorder button([&] { ++runs; });
  button.resize(40, 20);
  EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  send(button, enter);
  // A second Enter while already hovering must not report again, as the recorded {true, false}
  // shows.
  send(button, enter);
  EXPECT_TRUE(button.isHovering());
  QEvent leave(QEvent::Leave);
  send(button, leave);
  EXPECT_FALSE(button.isHovering());
  EXPECT_EQ(button.hovers, (std::vector<bool>{true, false}));

  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  send(button, in);
  EXPECT_TRUE(button.hasKeyboardFocus());
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  send(button, out);
  // A repeated FocusOut is likewise reported only once.
  send(button, out);
  EXPECT_FALSE(button.hasKeyboardFocus());
  EXPECT_EQ(button.focuses, (std::vector<bool>{true, false}));

  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(runs, 1);
  // A button built with an empty action is clicked as well; the test only requires that the click
  // completes.
  Recorder silent(std::function<void()>{});
  silent.resize(40, 20);
  QTest::mouseClick(&silent, Qt::LeftButton, {}, QPoint(20, 10));
}
