/*
 * Checks the Switch's size, where its knob sits when off and when on, and whether the knob jumps
 * or slides. That depends on the reduce-motion preference, which Accessibility::Scope sets.
 */
#include "app/widgets/Switch.h"

#include "app/theme/Accessibility.h"

#include "support/app/Pixels.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

const DisplayPreferences kPlain{.reduceMotion = true, .increaseContrast = false};

}  // namespace

TEST(Switch, KnobSidesAndSliding) {
  {
    Accessibility::Scope preferences(kPlain);
    Switch drawn(false);
    EXPECT_EQ(drawn.size(), QSize(36, 21));
    // The knob moves from x = 2 to x = 17, which leaves 2 pixels at the right of the 36-pixel
    // switch: 17 + 17 + 2 = 36.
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
  // With motion allowed, the slide is waited out for up to 2 seconds before the final position is
  // checked.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn.isSliding(); }, 2000));
  EXPECT_EQ(drawn.knobPosition(), 0);
  QImage off = rendered(drawn);
  EXPECT_TRUE(near(off.pixelColor(30, 10), QColor::fromRgbF(1, 1, 1, 0.16f), 4));
}
