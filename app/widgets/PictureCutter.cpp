/*
 * Cuts in three passes: blankRows flags each row against the top-left pixel, contentRuns turns the
 * flags into row ranges of sections, and cut crops each range with its margins.
 */
#include "app/widgets/PictureCutter.h"

#include <algorithm>
#include <cstdlib>

namespace pondrel::PictureCutter {

std::vector<bool> blankRows(const QImage& image) {
  if (image.isNull() || image.height() == 0)
    return {};
  // One byte order whatever the source format; transparent pixels read as zero, as they
  // would when drawn into a cleared buffer.
  QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  // Pixel (0,0) is the reference colour for every row, row 0 included.
  const uchar* reference = pixels.constScanLine(0);
  std::vector<bool> rows;
  rows.reserve(static_cast<std::size_t>(pixels.height()));
  for (int y = 0; y < pixels.height(); ++y) {
    const uchar* line = pixels.constScanLine(y);
    bool blank = true;
    for (int x = 0; x < pixels.width() && blank; ++x) {
      const uchar* pixel = line + 4 * x;
      for (int channel = 0; channel < 3; ++channel)
        if (std::abs(int(pixel[channel]) - int(reference[channel])) > kTolerance)
          blank = false;
    }
    rows.push_back(blank);
  }
  return rows;
}

std::vector<Run> contentRuns(const std::vector<bool>& rows) {
  std::vector<Run> runs;
  bool inContent = false;
  int start = 0;
  int blanks = 0;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    bool blank = rows[static_cast<std::size_t>(y)];
    if (!inContent) {
      if (!blank) {
        inContent = true;
        start = y;
        blanks = 0;
      }
      continue;
    }
    if (!blank) {
      blanks = 0;
      continue;
    }
    // A section ends only once kGap blanks in a row are met; a shorter gap resets at the next
    // content row. With content in rows 10–99 then 44 blanks, the 44th blank at row 143 gives {10,
    // 143 − 44 = 99}.
    if (++blanks == kGap) {
      runs.push_back({start, y - kGap});
      inContent = false;
    }
  }
  // A section running to the end drops its trailing blanks: 120 rows with content to 109 and ten
  // blanks give 120 − 1 − 10 = 109.
  if (inContent)
    runs.push_back({start, static_cast<int>(rows.size()) - 1 - blanks});
  return runs;
}

std::vector<QImage> cut(const QImage& image) {
  std::vector<QImage> pictures;
  for (const Run& run : contentRuns(blankRows(image))) {
    // Margins are clamped to the image: run {10, 99} with kMargin 28 crops rows 0 to 127.
    int top = std::max(0, run.first - kMargin);
    int bottom = std::min(image.height(), run.last + kMargin + 1);
    QImage piece = image.copy(0, top, image.width(), bottom - top);
    if (!piece.isNull())
      pictures.push_back(std::move(piece));
  }
  return pictures;
}

}  // namespace pondrel::PictureCutter
