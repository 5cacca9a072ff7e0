/*
 * Checks WidgetFile's path rules, its private write and read-back, and how failures come out.
 * location joins the data folder, the group and "widget.json", and gives nothing for a group that
 * is empty, ".", "..", or holds a slash. write must leave the group folder owner-only and the file
 * owner read-write, and read must give back an equal snapshot. A missing location, unreadable
 * content or a refused folder makes write fail and read give nothing; the error names the path the
 * system refused and its reason.
 */
#include "widgetviews/WidgetFile.h"

#include "core/base/Date.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

WidgetSnapshot sample() {
  WidgetSnapshot snapshot;
  // The half second is part of the round trip: read must return a snapshot equal to this one, so
  // fractions of a second must survive.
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
  // Nothing has been written yet, so reading the missing file gives nullopt rather than an error.
  EXPECT_EQ(WidgetFile::read(file), std::nullopt);

  ASSERT_TRUE(WidgetFile::write(sample(), file));
  EXPECT_EQ(WidgetFile::read(file), sample());
  auto folderPermissions = fs::status(file->parent_path()).permissions();
  // Masking with perms::all drops the special bits, so the check is exactly 0700 for the folder
  // and 0600 for the file.
  EXPECT_EQ(folderPermissions & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(*file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WidgetFileTest, NoLocationOrBadContentGivesNothing) {
  EXPECT_FALSE(WidgetFile::write(sample(), std::nullopt));
  EXPECT_EQ(WidgetFile::read(std::nullopt), std::nullopt);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  fs::path file = fs::path(dir.path().toStdString()) / "widget.json";
  // Well-formed JSON that read still rejects gives nullopt, the same as no file.
  std::ofstream(file) << R"({"writtenAt":1,"hasCalendarAccess":true,"meetings":[]})";
  EXPECT_EQ(WidgetFile::read(file), std::nullopt);
  // A folder where the file should be cannot be replaced; the write fails and says so.
  fs::create_directories(fs::path(dir.path().toStdString()) / "taken" / "widget.json");
  EXPECT_FALSE(WidgetFile::write(sample(), fs::path(dir.path().toStdString()) / "taken" / "widget.json"));
}

// The notice of a failed save names why the folder is not there, not the write's "No such file
// or directory" that follows from it.
TEST(WidgetFileTest, AFolderThatCannotBeMadeIsTheCauseOfTheFailedWrite) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path root(dir.path().toStdString());
  std::ofstream(root / "plain") << "x";
  fs::create_directory(root / "data");
  std::ofstream(root / "data" / "group") << "x";
  fs::create_directory(root / "locked");
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* name;
    fs::path dataFolder;
    fs::path refused;
    std::string cause;
    bool asRoot;
  };
  const Case cases[] = {
      {"a file where the group folder goes", root / "data", root / "data" / "group", "Not a directory", true},
      // The system refuses the first folder that would have to go inside the file.
      {"a file where the data folder goes", root / "plain", root / "plain" / "group", "Not a directory", true},
      // Root makes folders in read-only ones.
      {"a data folder it may not make", root / "locked" / "Pondrel", root / "locked" / "Pondrel", "Permission denied",
       false},
  };
  for (const Case& c : cases) {
    // Root can create folders inside read-only ones, so a case marked false cannot fail under root
    // and is skipped.
    if (::geteuid() == 0 && !c.asRoot)
      continue;
    SCOPED_TRACE(c.name);
    auto file = WidgetFile::location(c.dataFolder, "group");
    ASSERT_TRUE(file);
    SaveOutcome written = WidgetFile::write(sample(), file);
    ASSERT_FALSE(written);
    // For example, with root/plain a regular file, making root/plain/group fails and the message
    // is "<root>/plain/group: Not a directory", not the error on widget.json.
    EXPECT_EQ(written.error(), (SaveError{*file, c.refused.string() + ": " + c.cause}));
  }
  fs::permissions(root / "locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace pondrel
