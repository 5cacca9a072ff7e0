#include "app/theme/AppIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// The pictures are made from the SVG by the build and carried as resources; a build that
// lost them would give every window the desktop's blank icon.
TEST(AppIconTest, CarriesEverySizeDrawnFromTheSvg) {
  QIcon icon = AppIcon::icon();
  for (int side : AppIcon::kSizes) {
    QImage image = icon.pixmap(side, side).toImage();
    ASSERT_EQ(image.size(), QSize(side, side)) << side;
    // The corners are transparent around the rounded square, the middle is its orange.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << side;
    QColor middle = image.pixelColor(side * 3 / 10, side / 2);
    EXPECT_EQ(middle.alpha(), 255) << side;
    EXPECT_GT(middle.red(), 200) << side;
    EXPECT_LT(middle.blue(), 80) << side;
  }
}

}  // namespace
}  // namespace pondrel
