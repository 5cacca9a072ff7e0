/*
 * Tests WidgetPictures, which renders sample widget content and writes a sample widget file.
 * runJob goes through CommandLine like a real invocation, so size and pixels are checked on the
 * saved PNG. rootView builds the widget tree so its texts can be read by object name. Each variant
 * name selects a size and a sample state, and an unknown one falls back to the medium default.
 * writeSampleFile writes three sample meetings in start order and requests a reload.
 */
#include "app/widgetfeed/WidgetPictures.h"

#include "app/program/CommandLine.h"
#include "app/program/CommandLineJobs.h"
#include "widgetviews/WidgetContentView.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetText.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace pondrel {
namespace {

const Date kNow = Date::fromUnix(1773046800);

// Collects the text of every WidgetText child with that object name, in findChildren order.
QStringList textsOf(QWidget& root, const char* name) {
  QStringList result;
  for (WidgetText* text : root.findChildren<WidgetText*>(QString::fromLatin1(name)))
    result << text->text();
  return result;
}

// Returns -1 when the arguments name no job, otherwise the job's own status; both output streams
// are discarded.
int runJob(const std::vector<std::string>& arguments) {
  std::optional<CommandLine::Job> job = CommandLine::job(arguments);
  if (!job)
    return -1;
  std::ostringstream out, err;
  return CommandLineJobs::run(*job, CommandLine::pictureOptions(arguments), out, err);
}

TEST(WidgetPicturesTest, TheDefaultPictureIsMediumWithTransparentCorners) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string path = dir.filePath(QStringLiteral("out.png")).toStdString();
  ASSERT_EQ(runJob({"pondrel", "--snapshot-widget", path}), 0);
  QImage image(QString::fromStdString(path));
  // Medium is 364 by 170. All four corner pixels are fully transparent, and a pixel near the
  // bottom middle matches the first ember colour, #0B1020.
  ASSERT_EQ(image.size(), QSize(364, 170));
  for (QPoint corner : {QPoint(0, 0), QPoint(363, 0), QPoint(0, 169), QPoint(363, 169)})
    EXPECT_EQ(image.pixelColor(corner).alpha(), 0);
  EXPECT_EQ(image.pixelColor(182, 160), QColor(0x0B, 0x10, 0x20));

  std::unique_ptr<QWidget> root = WidgetPictures::rootView(std::nullopt, Look::ember, kNow);
  EXPECT_EQ(textsOf(*root, "title"), QStringList{QStringLiteral("Weekly sync")});
  EXPECT_EQ(textsOf(*root, "countdown"), QStringList{QStringLiteral("42:00")});
  EXPECT_EQ(textsOf(*root, "laterTitle"), (QStringList{QStringLiteral("Design review"), QStringLiteral("Team lunch"),
                                                       QStringLiteral("1:1 check-in")}));
}

TEST(WidgetPicturesTest, VariantsPickSizeAndSample) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Both small variants are 170 by 170 and accept a look given by name.
  for (const char* variant : {"small", "small-join"}) {
    std::string path = dir.filePath(QString::fromLatin1(variant) + ".png").toStdString();
    ASSERT_EQ(runJob({"pondrel", "--snapshot-widget", path, variant, "--look", "Moss"}), 0);
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(170, 170)) << variant;
  }

  std::unique_ptr<QWidget> smallJoin = WidgetPictures::rootView(std::string("small-join"), Look::ember, kNow);
  EXPECT_EQ(textsOf(*smallJoin, "countdown"), QStringList{QStringLiteral("4:00")});
  EXPECT_TRUE(smallJoin->findChild<QWidget*>(QStringLiteral("join")));
  EXPECT_TRUE(textsOf(*smallJoin, "laterTitle").isEmpty());

  std::unique_ptr<QWidget> closed = WidgetPictures::rootView(std::string("closed"), Look::ember, kNow);
  EXPECT_EQ(textsOf(*closed, "messageTitle"), QStringList{QStringLiteral("Open Pondrel")});
  std::unique_ptr<QWidget> empty = WidgetPictures::rootView(std::string("empty"), Look::ember, kNow);
  EXPECT_EQ(textsOf(*empty, "messageTitle"), QStringList{QStringLiteral("Nothing coming up")});
  std::unique_ptr<QWidget> now = WidgetPictures::rootView(std::string("now"), Look::ember, kNow);
  EXPECT_EQ(textsOf(*now, "countdown"), QStringList{QStringLiteral("Started")});
  std::unique_ptr<QWidget> paused = WidgetPictures::rootView(std::string("paused"), Look::ember, kNow);
  EXPECT_EQ(textsOf(*paused, "footer").size(), 1);
  EXPECT_TRUE(textsOf(*paused, "footer").first().startsWith(QStringLiteral("Alerts paused until ")));

  // An unknown variant gives the same snapshot as no variant, at the medium size.
  EXPECT_EQ(WidgetPictures::sample(std::string("other"), Look::ember, kNow).snapshot,
            WidgetPictures::sample(std::nullopt, Look::ember, kNow).snapshot);
  EXPECT_EQ(WidgetPictures::sample(std::string("other"), Look::ember, kNow).size, WidgetSize::medium);
  // The look chooses the snapshot colours; here plum's accent.
  EXPECT_EQ(WidgetPictures::sample(std::nullopt, Look::plum, kNow).snapshot->colors.accent, "#A25CF0");
}

// The third meeting starts 290 minutes after kNow and lasts 1800 seconds, and its id is sample-
// followed by its title.
TEST(WidgetPicturesTest, TheSampleFileHoldsTheThreeSamplesInStartOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto file = WidgetFile::location(std::filesystem::path(dir.path().toStdString()) / "Pondrel", "group");
  std::ostringstream out;
  int reloads = 0;
  EXPECT_TRUE(WidgetPictures::writeSampleFile(out, file, Look::ember, kNow, [&] { ++reloads; }));
  EXPECT_EQ(out.str(), "Wrote " + file->string() + "\n");
  EXPECT_EQ(reloads, 1);
  std::optional<WidgetSnapshot> written = WidgetFile::read(file);
  ASSERT_TRUE(written);
  ASSERT_EQ(written->meetings.size(), 3u);
  EXPECT_EQ(written->meetings[0].title, "Weekly sync");
  EXPECT_EQ(written->meetings[0].joinService, "Zoom");
  EXPECT_EQ(written->meetings[0].start, kNow + 720);
  EXPECT_EQ(written->meetings[1].title, "Design review");
  EXPECT_EQ(written->meetings[1].joinService, std::nullopt);
  EXPECT_EQ(written->meetings[2].title, "1:1 check-in");
  EXPECT_EQ(written->meetings[2].id, "sample-1:1 check-in");
  EXPECT_EQ(written->meetings[2].end, kNow + 290 * 60 + 1800);
}

TEST(WidgetPicturesTest, WithoutAWidgetFolderTheSampleSaysSoAndWritesNothing) {
  std::ostringstream out;
  int reloads = 0;
  // With no folder, nothing is written and no reload is asked for.
  EXPECT_FALSE(WidgetPictures::writeSampleFile(out, std::nullopt, Look::ember, kNow, [&] { ++reloads; }));
  EXPECT_EQ(out.str(), "No widget folder in this build. Configure it with PONDREL_WIDGET_GROUP.\n");
  EXPECT_EQ(reloads, 0);

  // A write that fails still asks for a reload and says so.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::filesystem::path taken = std::filesystem::path(dir.path().toStdString()) / "widget.json";
  std::filesystem::create_directory(taken);
  std::ostringstream failed;
  EXPECT_FALSE(WidgetPictures::writeSampleFile(failed, taken, Look::ember, kNow, [&] { ++reloads; }));
  // The reason after the path is the system's text for a write onto a directory.
  EXPECT_EQ(failed.str(), "Could not write " + taken.string() + ": Is a directory\n");
  EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace pondrel
