#include "widgetviews/WidgetFile.h"

#include "core/base/Date.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

WidgetSnapshot sample() {
  WidgetSnapshot snapshot;
  snapshot.writtenAt = Date::fromUnix(1773046800.5);
  snapshot.hasCalendarAccess = true;
  snapshot.meetings = {
      {"a", "Weekly sync", Date::fromUnix(1773049320), Date::fromUnix(1773051120), "Zoom", std::nullopt, std::nullopt}};
  return snapshot;
}

TEST(WidgetFileTest, LivesInTheGroupFolderOfTheDataFolder) {
  EXPECT_EQ(WidgetFile::location("/data/Pondrel", "group"), fs::path("/data/Pondrel/group/widget.json"));
  for (const char* group : {"", ".", "..", "../elsewhere", "a/b", "/tmp"})
    EXPECT_EQ(WidgetFile::location("/data/Pondrel", group), std::nullopt) << group;
  EXPECT_EQ(WidgetFile::groupName(), "group");
}

TEST(WidgetFileTest, WritesPrivatelyAndReadsBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto file = WidgetFile::location(fs::path(dir.path().toStdString()) / "Pondrel", "group");
  ASSERT_TRUE(file);
  EXPECT_EQ(WidgetFile::read(file), std::nullopt);

  ASSERT_TRUE(WidgetFile::write(sample(), file));
  EXPECT_EQ(WidgetFile::read(file), sample());
  auto folderPermissions = fs::status(file->parent_path()).permissions();
  EXPECT_EQ(folderPermissions & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(*file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WidgetFileTest, NoLocationOrBadContentGivesNothing) {
  EXPECT_FALSE(WidgetFile::write(sample(), std::nullopt));
  EXPECT_EQ(WidgetFile::read(std::nullopt), std::nullopt);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  fs::path file = fs::path(dir.path().toStdString()) / "widget.json";
  std::ofstream(file) << R"({"writtenAt":1,"hasCalendarAccess":true,"meetings":[]})";
  EXPECT_EQ(WidgetFile::read(file), std::nullopt);
  // A folder where the file should be cannot be replaced; the write fails and says so.
  fs::create_directories(fs::path(dir.path().toStdString()) / "taken" / "widget.json");
  EXPECT_FALSE(WidgetFile::write(sample(), fs::path(dir.path().toStdString()) / "taken" / "widget.json"));
}

}  // namespace
}  // namespace pondrel
