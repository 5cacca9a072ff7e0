/*
 * Runs the built program as a child process, with no display, to write a banner picture with
 * --snapshot-banner, and checks the PNG, the exit status and the error output. All of it compiles
 * only when PONDREL_EXECUTABLE names the program.
 */
#include "support/app/ProgramRun.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef PONDREL_EXECUTABLE

namespace {

/// Runs the program as a script would, without a display: picture jobs need none.
pondrel::testing::ProgramRun runProgram(const QStringList& arguments) {
  return pondrel::testing::runProgram(QStringLiteral(PONDREL_EXECUTABLE), arguments,
                                      pondrel::testing::environmentWithoutDisplay());
}

}  // namespace

// Widths are 354 normally and 453 with --large-text; corners, the point (13,13) outside the
// rounded card, and an opaque point 20 pixels above the bottom centre are sampled.
TEST(BannerPictureJob, WritesTheCardWithTransparentCornersAtBothSizes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Row {
    QStringList extra;
    int width;
  };
  // "--large-text" right after the path is an option, not a variant.
  const Row rows[] = {{{}, 354}, {{"held", "--look", "Plum"}, 354}, {{"--large-text"}, 453}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.extra.join(' ').toStdString());
    QString path = folder.filePath("out.png");
    // Removing the earlier file makes sure the image read below was written by this run.
    QFile::remove(path);
    pondrel::testing::ProgramRun run = runProgram(QStringList{"--snapshot-banner", path} + row.extra);
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, QString());
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), row.width);
    for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                          QPoint(image.width() - 1, image.height() - 1), QPoint(13, 13)})
      EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 20).alpha(), 255);
  }
}

// Writing into a folder that does not exist must exit with status 1 and a single error line naming
// the path, leaving no file behind.
TEST(BannerPictureJob, AnUnwritablePathEndsWithAFailure) {
  QTemporaryDir folder;
  QString path = folder.filePath("missing/out.png");
  pondrel::testing::ProgramRun run = runProgram({"--snapshot-banner", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.errors.contains(path)) << run.errors.toStdString();
  // The reason once, and nothing else.
  EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

#endif
