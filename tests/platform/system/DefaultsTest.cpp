/*
 * Checks the Defaults key-value store in its in-memory and QSettings INI-file forms. Typed tests
 * hold both to one contract: texts read back exactly, missing keys read as nothing, flags default
 * to false, and keys are exact. The remaining tests cover only the file form: values outlive the
 * object, foreign value kinds are read, and save failures are reported through RecordedSaves while
 * changes stay in memory and are saved again once the cause is gone. They also check that files
 * and lock files that are not regular are refused, and that the file is kept private. Each test
 * builds its files in its own temporary folder.
 */
#include "platform/system/MemoryDefaults.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/platform/FileMode.h"
#include "support/platform/RecordedSaves.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace pondrel {
namespace {

// Makes a fresh, empty in-memory store on each call.
struct MemoryStore {
  std::unique_ptr<Defaults> make() { return std::make_unique<MemoryDefaults>(); }
};

struct QSettingsStore {
  // Lives as long as the fixture, so each call to make within one test opens the same file, and
  // each test gets its own folder.
  QTemporaryDir folder;
  std::unique_ptr<Defaults> make() { return std::make_unique<QSettingsDefaults>(folder.filePath("Pondrel.conf")); }
};

template <typename Store>
class DefaultsTest : public ::testing::Test {
protected:
  Store store;
};

using Stores = ::testing::Types<MemoryStore, QSettingsStore>;
// Runs every typed test below once for each store type in Stores.
TYPED_TEST_SUITE(DefaultsTest, Stores);

TYPED_TEST(DefaultsTest, TextsRoundTripExactly) {
  auto defaults = this->store.make();
  // Texts an INI file could alter: commas, QSettings' own @ByteArray( prefix, escapes and INI
  // punctuation, non-ASCII, surrounding spaces, and an empty text, which must read back as present
  // and empty rather than missing.
  const std::string texts[] = {
      R"({"leadTimeSeconds":60,"skipTitleKeywords":["a, b","c"],"soundName":"Glass"})",
      "@ByteArray(not really)",
      "line one\nline two\ttab \\ backslash \"quoted\" ; # = [section]",
      "Zoë 会议 🧑🏽‍💻",
      "",
      "   padded   ",
  };
  // One key is overwritten in turn, so each read checks the latest write.
  for (const auto& text : texts) {
    defaults->setText("alertSettings", text);
    EXPECT_EQ(defaults->text("alertSettings"), text);
  }
}

TYPED_TEST(DefaultsTest, MissingRemovedAndFlags) {
  auto defaults = this->store.make();
  EXPECT_EQ(defaults->text("quickTimer"), std::nullopt);
  // A flag never set reads as false.
  EXPECT_FALSE(defaults->flag("launchAtLoginDefaultApplied"));

  defaults->setText("quickTimer", R"({"endsAt":1,"minutes":5})");
  defaults->setFlag("launchAtLoginDefaultApplied", true);
  EXPECT_TRUE(defaults->contains("quickTimer"));
  EXPECT_TRUE(defaults->flag("launchAtLoginDefaultApplied"));

  defaults->remove("quickTimer");
  defaults->setFlag("launchAtLoginDefaultApplied", false);
  EXPECT_FALSE(defaults->contains("quickTimer"));
  EXPECT_FALSE(defaults->flag("launchAtLoginDefaultApplied"));
  // Setting a flag to false stores false rather than removing the key.
  EXPECT_TRUE(defaults->contains("launchAtLoginDefaultApplied"));
}

TYPED_TEST(DefaultsTest, KeysAreExactAndIndependent) {
  auto defaults = this->store.make();
  defaults->setText("slackStatusText", "In a meeting");
  defaults->setText("slackStatusEnabled", "true");
  // Lookup is case-sensitive, so the differently cased key is missing.
  EXPECT_EQ(defaults->text("SlackStatusText"), std::nullopt);
  // Removing one key leaves another that shares its prefix.
  defaults->remove("slackStatusEnabled");
  EXPECT_EQ(defaults->text("slackStatusText"), "In a meeting");
  // An empty key names nothing; removing it must not clear the store.
  defaults->remove("");
  EXPECT_EQ(defaults->text("slackStatusText"), "In a meeting");
}

TEST(QSettingsDefaultsTest, ValuesOutliveTheObject) {
  QTemporaryDir folder;
  const QString file = folder.filePath("Pondrel.conf");
  // The first object is destroyed at the end of this statement, before the second opens the same
  // file.
  QSettingsDefaults(file).setText("dailyPreviewLastDay", "2025-01-01");
  EXPECT_EQ(QSettingsDefaults(file).text("dailyPreviewLastDay"), "2025-01-01");
}

TEST(QSettingsDefaultsTest, AListReadsAsItsLineAndAValueOfAnotherKindAsNothing) {
  QTemporaryDir folder;
  const QString file = folder.filePath("Pondrel.conf");
  {
    QSettings raw(file, QSettings::IniFormat);
    raw.setValue("alertSettings", QStringList{"a", "b"});
    raw.setValue("quickTimer", QSize(1, 2));
  }
  // A string list reads as its items joined by a comma and a space.
  EXPECT_EQ(QSettingsDefaults(file).text("alertSettings"), "a, b");
  // A size cannot become text, so the key reads as missing.
  EXPECT_EQ(QSettingsDefaults(file).text("quickTimer"), std::nullopt);
}

/// Every key and text of the file, read afresh from a copy: QSettings shares what it read of
/// one file within a process.
std::map<std::string, std::string> storedIn(const std::filesystem::path& file) {
  QTemporaryDir later;
  const QString copy = later.filePath(QStringLiteral("copy.conf"));
  std::map<std::string, std::string> stored;
  // A failed copy, as of a missing file, yields an empty map, which none of the expected contents
  // match.
  if (!QFile::copy(QString::fromStdString(file.string()), copy))
    return stored;
  QSettings settings(copy, QSettings::IniFormat);
  for (const QString& key : settings.allKeys())
    stored[key.toStdString()] = settings.value(key).toString().toStdString();
  return stored;
}

// With no folder to hold the file the save fails as a full disk or a locked folder does, and
// that works for root too.
TEST(QSettingsDefaultsTest, AFailedSaveIsReportedKeptForTheRunAndWrittenByTheNextSave) {
  QTemporaryDir root;
  const std::filesystem::path folder = std::filesystem::path(root.path().toStdString()) / "Pondrel";
  const std::filesystem::path file = folder / "Pondrel.conf";
  // A regular file takes the folder's name, so the folder cannot be made and the save fails with
  // Not a directory.
  std::ofstream(folder) << "in the way";
  testing::RecordedSaves saves;
  QSettingsDefaults defaults(QString::fromStdString(file.string()), &saves);
  // A missing file at construction is not a failure.
  ASSERT_TRUE(saves.reports.empty());

  defaults.setText("alertSettings", R"({"leadTimeSeconds":120})");
  defaults.flush();
  // The failure names the file and the system's reason, and it is reported at the flush.
  ASSERT_EQ(saves.failures(), (std::vector<SaveError>{{file, "Not a directory"}}));
  // The value stays readable from memory after the failed save.
  EXPECT_EQ(defaults.text("alertSettings"), R"({"leadTimeSeconds":120})");

  std::filesystem::remove(folder);
  defaults.setText("dailyPreviewLastDay", "2025-01-01");
  defaults.flush();
  ASSERT_EQ(saves.reports.size(), 2u);
  EXPECT_TRUE(saves.reports[1].outcome);
  EXPECT_EQ(saves.reports[1].file, file);
  // The second save writes the earlier, failed value as well as the new one.
  EXPECT_EQ(storedIn(file), (std::map<std::string, std::string>{{"alertSettings", R"({"leadTimeSeconds":120})"},
                                                                {"dailyPreviewLastDay", "2025-01-01"}}));
  // The saved file is readable and writable by its owner only.
  EXPECT_EQ(testing::modeOf(file), 0600u);
}

// A folder that cannot be made is the cause the report names, not the write that follows it.
TEST(QSettingsDefaultsTest, AFolderThatCannotBeMadeIsNamedAsTheCause) {
  QTemporaryDir root;
  const std::filesystem::path blocker = std::filesystem::path(root.path().toStdString()) / "config";
  const std::filesystem::path file = blocker / "Pondrel" / "Pondrel.conf";
  // The blocker sits above the store's own folder, so making that folder is the step that fails.
  std::ofstream(blocker) << "in the way";
  testing::RecordedSaves saves;
  QSettingsDefaults defaults(QString::fromStdString(file.string()), &saves);
  defaults.setText("alertSettings", R"({"leadTimeSeconds":120})");
  defaults.flush();
  ASSERT_EQ(saves.failures().size(), 1u);
  // The reason is the path of the folder that could not be made, followed by the system's message.
  EXPECT_EQ(saves.failures()[0].reason, (blocker / "Pondrel").string() + ": Not a directory");

  std::filesystem::remove(blocker);
  // No new change is made: the failed value is still owed, and this flush writes it.
  defaults.flush();
  EXPECT_EQ(storedIn(file), (std::map<std::string, std::string>{{"alertSettings", R"({"leadTimeSeconds":120})"}}));
}

// Opening a FIFO or a device to read it can block for good; the file is looked at first and
// read only when it is a regular file, or a link to one. What is not read is never written
// over either; the user's changes wait in memory until the file is fit again.
TEST(QSettingsDefaultsTest, OnlyARegularFileIsReadOrWritten) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    bool regular;
  };
  const Case cases[] = {
      {"FIFO", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
      {"folder", [](const auto& file) { std::filesystem::create_directory(file); }, false},
      {"link to a FIFO",
       [](const auto& file) {
         ASSERT_EQ(::mkfifo((file.string() + ".fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink(file.string() + ".fifo", file);
       },
       false},
      {"link to a device", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }, false},
      {"link to a regular file",
       [](const auto& file) {
         // The target is an INI file whose General section holds one key, which must be read
         // through the link.
         std::ofstream(file.string() + ".real") << "[General]\nslackStatusText=Away\n";
         std::filesystem::create_symlink(file.string() + ".real", file);
       },
       true},
  };
  for (const Case& c : cases) {
    QTemporaryDir root;
    const std::filesystem::path file = std::filesystem::path(root.path().toStdString()) / "Pondrel.conf";
    c.make(file);
    // Recorded so the test can check afterwards that the odd file was left as it was.
    const std::filesystem::file_type before = std::filesystem::status(file).type();
    testing::RecordedSaves saves;
    QSettingsDefaults defaults(QString::fromStdString(file.string()), &saves);
    if (c.regular) {
      EXPECT_EQ(defaults.text("slackStatusText"), "Away") << c.name;
      EXPECT_TRUE(saves.reports.empty()) << c.name;
      continue;
    }
    const SaveError refused{file, "Not a regular file"};
    // Reading is already refused at construction, with one report.
    EXPECT_EQ(saves.failures(), std::vector<SaveError>{refused}) << c.name;
    EXPECT_EQ(defaults.text("slackStatusText"), std::nullopt) << c.name;

    defaults.setText("slackStatusText", "In a meeting");
    defaults.flush();
    defaults.setText("dailyPreviewLastDay", "2025-01-01");
    defaults.flush();
    defaults.remove("dailyPreviewLastDay");
    defaults.flush();
    // Four refusals: one at construction and one for each of the three flushes.
    EXPECT_EQ(saves.failures(), std::vector<SaveError>(4, refused)) << c.name;
    EXPECT_EQ(defaults.text("slackStatusText"), "In a meeting") << c.name;
    // The removal takes effect in memory even though nothing could be written.
    EXPECT_EQ(defaults.text("dailyPreviewLastDay"), std::nullopt) << c.name;
    EXPECT_EQ(std::filesystem::status(file).type(), before) << c.name;

    // With the odd file gone, the next save writes everything held in memory, so the earlier text
    // arrives along with the new one and the removed key stays absent.
    std::filesystem::remove(file);
    defaults.setText("slackStatusEnabled", "true");
    defaults.flush();
    ASSERT_TRUE(saves.reports.back().outcome) << c.name;
    EXPECT_EQ(storedIn(file),
              (std::map<std::string, std::string>{{"slackStatusText", "In a meeting"}, {"slackStatusEnabled", "true"}}))
        << c.name;
  }
}

// QSettings opens its lock file to see who holds it: a FIFO there would block the save for
// good and a folder would make it wait. The save fails instead and is made once the lock's
// place is free.
TEST(QSettingsDefaultsTest, ALockFileThatIsNotARegularFileFailsTheSaveWithoutBlockingIt) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& lock)> make;
  };
  const Case cases[] = {
      {"FIFO", [](const auto& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
      {"folder", [](const auto& lock) { std::filesystem::create_directory(lock); }},
      {"link to a FIFO",
       [](const auto& lock) {
         ASSERT_EQ(::mkfifo((lock.string() + ".fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink(lock.string() + ".fifo", lock);
       }},
  };
  for (const Case& c : cases) {
    QTemporaryDir root;
    const std::filesystem::path file = std::filesystem::path(root.path().toStdString()) / "Pondrel.conf";
    // The lock file sits beside the settings file, under its name plus .lock.
    const std::filesystem::path lock = file.string() + ".lock";
    c.make(lock);
    testing::RecordedSaves saves;
    QSettingsDefaults defaults(QString::fromStdString(file.string()), &saves);
    defaults.setText("slackStatusText", "In a meeting");
    defaults.flush();
    // The reason names only the lock file's name, not its whole path.
    EXPECT_EQ(saves.failures(),
              (std::vector<SaveError>{{file, "Its lock file Pondrel.conf.lock is not a regular file"}}))
        << c.name;
    EXPECT_EQ(defaults.text("slackStatusText"), "In a meeting") << c.name;
    // The settings file is not written while the lock cannot be taken.
    EXPECT_FALSE(std::filesystem::exists(file)) << c.name;

    std::filesystem::remove(lock);
    defaults.setText("slackStatusEnabled", "true");
    defaults.flush();
    ASSERT_TRUE(saves.reports.back().outcome) << c.name;
    EXPECT_EQ(storedIn(file),
              (std::map<std::string, std::string>{{"slackStatusText", "In a meeting"}, {"slackStatusEnabled", "true"}}))
        << c.name;
  }
}

// A value whose save failed must not wait for another change to reach the file: once the
// cause is gone, the next flush (the safety timer's) or the quit saves it, though nothing
// changed since. QSettings keeps what it could not write; a refused save keeps it here.
TEST(QSettingsDefaultsTest, AFailedSaveIsMadeAgainByTheNextFlushOrTheQuitWithoutAnotherChange) {
  struct Cause {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    std::function<void(const std::filesystem::path& file)> remove;
  };
  // Each cause runs with each retry way below, four runs in all, labelled by SCOPED_TRACE.
  const Cause causes[] = {
      {"no folder", [](const auto& file) { std::ofstream(file.parent_path()) << "in the way"; },
       [](const auto& file) { std::filesystem::remove(file.parent_path()); }},
      {"a FIFO for the lock",
       [](const auto& file) {
         std::filesystem::create_directory(file.parent_path());
         ASSERT_EQ(::mkfifo((file.string() + ".lock").c_str(), 0600), 0);
       },
       [](const auto& file) { std::filesystem::remove(file.string() + ".lock"); }},
  };
  const std::pair<const char*, std::function<void(QSettingsDefaults&)>> retries[] = {
      {"flush", [](QSettingsDefaults& defaults) { defaults.flush(); }},
      {"quit",
       [](QSettingsDefaults&) {
         // Raises the application's aboutToQuit signal directly, as quitting would, and expects
         // the store to save on it.
         ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
       }},
  };
  for (const Cause& cause : causes)
    for (const auto& [way, retry] : retries) {
      SCOPED_TRACE(std::string(cause.name) + ", " + way);
      QTemporaryDir root;
      const std::filesystem::path file = std::filesystem::path(root.path().toStdString()) / "Pondrel" / "Pondrel.conf";
      cause.make(file);
      testing::RecordedSaves saves;
      QSettingsDefaults defaults(QString::fromStdString(file.string()), &saves);
      defaults.setText("alertSettings", R"({"pausedUntil":800000000})");
      defaults.flush();
      ASSERT_EQ(saves.failures().size(), 1u);
      defaults.flush();
      // A flush with no new change still tries again, and reports again, while the cause lasts.
      EXPECT_EQ(saves.failures().size(), 2u) << "tried again while the cause lasts";

      cause.remove(file);
      retry(defaults);
      // Two failures, then the retry's success.
      ASSERT_EQ(saves.reports.size(), 3u);
      EXPECT_TRUE(saves.reports.back().outcome);
      EXPECT_EQ(storedIn(file), (std::map<std::string, std::string>{{"alertSettings", R"({"pausedUntil":800000000})"}}));
      defaults.flush();
      // Once the save has succeeded, a flush with nothing changed writes nothing and reports
      // nothing.
      EXPECT_EQ(saves.reports.size(), 3u) << "nothing is owed once saved";
    }
}

TEST(QSettingsDefaultsTest, TheFileIsPrivateAndALooserOneIsTightenedAtTheNextSave) {
  struct Case {
    const char* name;
    // True uses the default constructor, which finds its file under XDG_CONFIG_HOME; false passes
    // the same path explicitly.
    bool usersOwn;
    /// The folder's and the file's modes before the first save; 0 when they do not exist.
    mode_t folderBefore;
    mode_t fileBefore;
    // The folder's mode expected after the first save; the file's mode is expected to be 0600 in
    // every case.
    mode_t folderAfter;
  };
  const Case cases[] = {
      {"own, made", true, 0, 0, 0700},
      {"own, left open by an older run", true, 0755, 0644, 0700},
      {"caller's, made", false, 0, 0, 0700},
      // A folder of the caller's choice may be shared on purpose; only the file is ours.
      {"caller's, existing", false, 0755, 0664, 0755},
  };
  for (const Case& c : cases) {
    QTemporaryDir root;
    const std::filesystem::path config = root.filePath("config").toStdString();
    const std::filesystem::path folder = config / "Pondrel";
    const std::filesystem::path file = folder / "Pondrel.conf";
    std::filesystem::create_directories(config);
    if (c.folderBefore) {
      std::filesystem::create_directories(folder);
      ::chmod(folder.c_str(), c.folderBefore);
    }
    if (c.fileBefore) {
      // The existing file gets a key of its own before its mode is loosened.
      QSettings(QString::fromStdString(file.string()), QSettings::IniFormat).setValue("older", "value");
      ::chmod(file.c_str(), c.fileBefore);
    }
    // The variable is saved so it can be restored; a null value means it was unset, and it is
    // unset again.
    const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    {
      std::unique_ptr<QSettingsDefaults> defaults =
          c.usersOwn ? std::make_unique<QSettingsDefaults>()
                     : std::make_unique<QSettingsDefaults>(QString::fromStdString(file.string()));
      // Both constructors must land on the same file, the default one through XDG_CONFIG_HOME.
      EXPECT_EQ(defaults->filePath().toStdString(), file.string()) << c.name;
      defaults->setText("slackStatusText", "In a meeting");
      defaults->flush();
      EXPECT_EQ(testing::modeOf(folder), c.folderAfter) << c.name;
      EXPECT_EQ(testing::modeOf(file), 0600u) << c.name;
      // Each save keeps it so, also one that removes a key.
      ::chmod(file.c_str(), 0644);
      // A save that only removes a key still tightens the file's mode again.
      defaults->remove("slackStatusText");
      defaults->flush();
      EXPECT_EQ(testing::modeOf(file), 0600u) << c.name;
    }
    if (savedHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", savedHome);
    if (c.fileBefore) {
      // The older key survives the saves, so tightening the mode keeps the file's contents.
      EXPECT_EQ(QSettingsDefaults(QString::fromStdString(file.string())).text("older"), "value") << c.name;
    }
  }
}

}  // namespace
}  // namespace pondrel
