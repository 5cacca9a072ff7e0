#pragma once

#include <QImage>

#include <vector>

/// Cuts a picture of a column of sections into one picture per section. Sections are told
/// apart by the blank rows between them: a row is blank when it has the colour of the
/// picture's top-left pixel throughout, and a stretch of `kGap` blank rows or more ends a
/// section. Each cut keeps up to `kMargin` blank rows above and below its section.
namespace pondrel::PictureCutter {

/// The fewest consecutive blank rows that separate two sections.
inline constexpr int kGap = 44;
/// Blank rows kept above and below each section, where the picture has them.
inline constexpr int kMargin = 28;
/// How far a pixel's red, green and blue may each differ from the top-left pixel in a blank row.
inline constexpr int kTolerance = 6;

/// Rows `first` to `last` (both included) of a section.
struct Run {
  int first = 0;
  int last = 0;
  bool operator==(const Run&) const = default;
};

/// One flag per pixel row, top row first; alpha is not compared. Empty for an empty image.
std::vector<bool> blankRows(const QImage& image);

/// The sections of the rows, in order; none when every row is blank.
std::vector<Run> contentRuns(const std::vector<bool>& rows);

/// The full-width crops of the picture's sections, top to bottom.
std::vector<QImage> cut(const QImage& image);

}  // namespace pondrel::PictureCutter
