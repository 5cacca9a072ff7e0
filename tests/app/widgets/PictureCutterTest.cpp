#include "app/widgets/PictureCutter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace pondrel;
using Runs = std::vector<PictureCutter::Run>;

namespace {

const QColor kBackground(236, 236, 236);

/// A picture 40 pixels wide on the background, with dark bars over the given row ranges
/// (first row, row after the last).
QImage picture(int height, const std::vector<std::pair<int, int>>& bars, QColor background = kBackground) {
  QImage image(40, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  QPainter painter(&image);
  for (auto [top, end] : bars)
    painter.fillRect(QRect(10, top, 20, end - top), QColor(30, 30, 30));
  return image;
}

}  // namespace

TEST(PictureCutter, BlankRowsCompareRedGreenAndBlueWithTheTopLeftPixelWithinSix) {
  QImage image(3, 4, QImage::Format_ARGB32);
  image.fill(QColor(100, 100, 100));
  image.setPixelColor(1, 1, QColor(106, 94, 106));   // at the tolerance: blank
  image.setPixelColor(2, 2, QColor(100, 107, 100));  // green one beyond: not blank
  image.setPixelColor(0, 3, QColor(93, 100, 100));   // red one below: not blank
  std::vector<bool> rows = PictureCutter::blankRows(image);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0]);
  EXPECT_TRUE(rows[1]);
  EXPECT_FALSE(rows[2]);
  EXPECT_FALSE(rows[3]);
  EXPECT_TRUE(PictureCutter::blankRows(QImage()).empty());
}

TEST(PictureCutter, FortyFourBlankRowsSplitASectionAndFortyThreeDoNot) {
  struct Row {
    int gap;
    Runs runs;
  };
  const std::vector<Row> rows = {
      {43, {{100, 100 + 20 + 43 + 20 - 1}}},
      {44, {{100, 119}, {100 + 20 + 44, 100 + 20 + 44 + 19}}},
      {60, {{100, 119}, {180, 199}}},
  };
  for (const Row& row : rows) {
    int second = 100 + 20 + row.gap;
    QImage image = picture(400, {{100, 120}, {second, second + 20}});
    EXPECT_EQ(PictureCutter::contentRuns(PictureCutter::blankRows(image)), row.runs) << row.gap;
    EXPECT_EQ(PictureCutter::cut(image).size(), row.runs.size()) << row.gap;
  }
}

TEST(PictureCutter, CropsKeepTwentyEightRowsOfMarginWithinThePicture) {
  // One section near the top, one in the middle and one that reaches the bottom row.
  QImage image = picture(300, {{10, 30}, {120, 150}, {280, 300}});
  std::vector<QImage> pieces = PictureCutter::cut(image);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].height(), 30 + 28);  // rows 0 to 57: cropped from row 0
  EXPECT_EQ(pieces[0], image.copy(0, 0, 40, 58));
  EXPECT_EQ(pieces[1].height(), 28 + 30 + 28);  // rows 92 to 177
  EXPECT_EQ(pieces[1], image.copy(0, 92, 40, 86));
  EXPECT_EQ(pieces[2].height(), 300 - 252);  // rows 252 to the last row
  for (const QImage& piece : pieces)
    EXPECT_EQ(piece.width(), 40);
}

TEST(PictureCutter, ABlankPictureHasNoSectionsAndTheTopLeftPixelSetsTheBackground) {
  EXPECT_TRUE(PictureCutter::cut(picture(200, {})).empty());
  EXPECT_TRUE(PictureCutter::contentRuns({}).empty());
  // A transparent background counts like any other colour.
  QImage clear = picture(200, {{50, 60}}, Qt::transparent);
  ASSERT_EQ(PictureCutter::cut(clear).size(), 1u);
  EXPECT_EQ(PictureCutter::contentRuns(PictureCutter::blankRows(clear)), (Runs{{50, 59}}));
  // Content in the top row is content; the run ends at its last non-blank row.
  EXPECT_EQ(PictureCutter::contentRuns({false, true, false, true, true}), (Runs{{0, 2}}));
}
