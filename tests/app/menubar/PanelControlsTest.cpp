/*
 * Tests the two panel buttons: the accent PrimaryButton (its gradient, glow, hover change,
 * clickable shape and contrast border) and the quieter FooterButton (its colours by hover and
 * contrast, its height and its click). Each test opens an Accessibility::Scope with the plain
 * preferences, then calls preferences.set on the live widget to check that a contrast change
 * reaches a button after it was built.
 */
#include "app/menubar/FooterButton.h"
#include "app/menubar/PrimaryButton.h"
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
using namespace pondrel::testing;

namespace {

// Both presets keep reduceMotion on, so switching from one to the other changes only
// increaseContrast.
const DisplayPreferences kPlain{.reduceMotion = true, .increaseContrast = false};
const DisplayPreferences kContrast{.reduceMotion = true, .increaseContrast = true};

}  // namespace

TEST(PrimaryButton, AccentCapsuleWithGlowThatBrightensOnHover) {
  Accessibility::Scope preferences(kPlain);
  int runs = 0;
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  // With these margins the button fills the host's width less 20 on each side: 320 - 40 = 280,
  // which is what the width check expects.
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
  // Sampling 40 pixels in from the left edge keeps clear of the rounded end, so the top and bottom
  // samples land on the gradient and not on the backdrop.
  int x = shape.left() + 40;
  // The tolerance of 8 per channel allows for antialiasing and blending at the capsule's edge.
  EXPECT_TRUE(near(image.pixelColor(x, shape.top() + 1), Theme::accentHover(), 8));
  EXPECT_TRUE(near(image.pixelColor(x, shape.bottom() - 1), Theme::accent(), 8));
  // The glow shows below the capsule.
  QColor glow = image.pixelColor(shape.center().x(), shape.bottom() + 4);
  // An alpha above 10 just under the capsule shows that something is drawn outside the button's
  // own rectangle.
  EXPECT_GT(glow.alpha(), 10);
  EXPECT_GT(glow.red(), glow.blue());

  // Hovering swaps the top stop to the highlight colour and widens the blur from 9 to 14, and
  // leaving restores the resting top stop.
  sendEnter(*button);
  EXPECT_EQ(button->gradientTop(), Theme::highlight());
  EXPECT_EQ(button->shadowBlur(), 14);
  sendLeave(*button);
  EXPECT_EQ(button->gradientTop(), Theme::accentHover());

  // A click at the centre runs the callback once, which sets the baseline for the corner click
  // that follows.
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_EQ(runs, 1);
  // The rounded end's corner lies outside the capsule.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(runs, 1);

  // Under increased contrast the capsule gains a 2-pixel border where it had none.
  preferences.set(kContrast);
  EXPECT_EQ(button->borderWidth(), 2);
}

TEST(FooterButton, ColoursByHoverAndContrast) {
  Accessibility::Scope preferences(kPlain);
  int runs = 0;
  FooterButton button("Quit", "power", [&] { ++runs; });
  // At rest the content is 70% white on a fill of about 7% alpha; hovering raises the fill to
  // about 14% and uses the theme's text colour.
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

  // The height expected from sizeHint is the label's height plus 18, rounded up.
  button.resize(120, button.sizeHint().height());
  EXPECT_EQ(button.height(), static_cast<int>(std::ceil(button.label().size().height() + 18)));
  QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
  EXPECT_EQ(runs, 1);
}
