/*
 * Checks AlertSound, which turns play requests into calls on a sound output and keeps a private
 * folder of imported sound files. FakeSoundOutput records each call as a log line ("stop", "event
 * <name>", "file <path>") and can be told to refuse files, so tests compare logs. Every play in
 * these cases starts with a stop, and an alert whose custom file cannot be used falls back to the
 * dialog-warning event. File tests work in a temporary root whose Pondrel/sounds subfolder is the
 * sound folder, checking that names are cut to their last component and that folder names are
 * refused.
 */
#include "app/sound/AlertSound.h"

#include "platform/system/BackgroundWork.h"
#include "support/app/FakeSounds.h"
#include "support/app/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace pondrel {
namespace {

using testing::FakeSoundOutput;
using testing::readFile;
using testing::waveHeader;
using testing::writeFile;

class AlertSoundTest : public ::testing::Test {
protected:
  // filesPlay false makes the fake output refuse every file, so the fallback path runs.
  AlertSound makeSound(bool filesPlay = true) {
    return AlertSound(folder(), std::make_unique<FakeSoundOutput>(log, filesPlay));
  }
  // The folder is only a path here; putInFolder creates it on first use.
  std::string folder() const { return root.filePath("Pondrel/sounds").toStdString(); }
  QString inFolder(const QString& name) const { return root.filePath("Pondrel/sounds/" + name); }
  void putInFolder(const QString& name, const QByteArray& contents) {
    ASSERT_TRUE(QDir().mkpath(root.filePath("Pondrel/sounds")));
    ASSERT_TRUE(writeFile(inFolder(name), contents));
  }
  // Custom sound on, with the given file and soundName kept as the named sound.
  static AlertSettings customSettings(const std::string& file, const std::string& soundName = "Funk") {
    AlertSettings settings;
    settings.useCustomSound = true;
    settings.customSoundFile = file;
    settings.soundName = soundName;
    return settings;
  }

  QTemporaryDir root;
  std::vector<std::string> log;
};

// Names are matched case-sensitively: "glass" and the empty name find no event, so only the stop
// is logged.
TEST_F(AlertSoundTest, namedSoundsPlayTheirThemeEvents) {
  struct Case {
    std::string name;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"Glass", {"stop", "event bell"}},
      {"Submarine", {"stop", "event message-new-instant"}},
      {"Pop", {"stop", "event dialog-information"}},
      {"glass", {"stop"}},
      {"", {"stop"}},
  };
  for (const Case& c : cases) {
    log.clear();
    makeSound().play(AlertSound::Request::system(c.name));
    EXPECT_EQ(log, c.log) << c.name;
  }
}

// Every stored name must map to an event no other name uses. When the freedesktop sound theme is
// installed, each event must also have its .oga file there; otherwise the file check passes.
TEST_F(AlertSoundTest, everyStoredNameHasItsOwnEvent) {
  std::vector<std::string_view> events;
  for (std::string_view name : AlertSound::systemNames) {
    auto event = AlertSound::themeEvent(name);
    ASSERT_TRUE(event) << name;
    EXPECT_EQ(std::count(events.begin(), events.end(), *event), 0) << name;
    events.push_back(*event);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/usr/share/sounds/freedesktop/stereo/%1.oga")
                                  .arg(QString::fromUtf8(event->data(), int(event->size())))) ||
                !QFile::exists(QStringLiteral("/usr/share/sounds/freedesktop")))
        << *event;
  }
}

// The second play stops the first sound before starting its own event.
TEST_F(AlertSoundTest, aSecondSoundStopsTheFirst) {
  AlertSound sound = makeSound();
  sound.play(AlertSound::Request::system("Glass"));
  sound.play(AlertSound::Request::system("Ping"));
  EXPECT_EQ(log, (std::vector<std::string>{"stop", "event bell", "stop", "event message"}));
}

// The runner sends each play to a serial queue; a last task added to the same queue signals once
// both plays have run, within 20 s. The log keeps the order asked, and no play ran on the main
// thread.
TEST_F(AlertSoundTest, withAWorkerTheSoundsStartThereInTheOrderAsked) {
  BackgroundWork::SerialQueue queue;
  std::atomic<int> startedOnTheMainThread = 0;
  AlertSound sound(folder(), std::make_unique<FakeSoundOutput>(log), [&](std::function<void()> work) {
    queue.add([&startedOnTheMainThread, work = std::move(work)] {
      if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++startedOnTheMainThread;
      work();
    });
  });
  sound.play(AlertSound::Request::system("Glass"));
  sound.play(AlertSound::Request::system("Ping"));
  std::promise<void> done;
  queue.add([&done] { done.set_value(); });
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(log, (std::vector<std::string>{"stop", "event bell", "stop", "event message"}));
  EXPECT_EQ(startedOnTheMainThread, 0);
}

// Cases: Hero maps to the complete event; a refused file logs its attempt and then the fallback.
// The last name ends in "..", so its last component is refused even though the path leads back to
// chime.wav.
TEST_F(AlertSoundTest, alertRequestPlaysTheChosenSound) {
  putInFolder("chime.wav", waveHeader());
  putInFolder("notes.txt", "not a sound");
  const std::string chime = inFolder("chime.wav").toStdString();
  struct Case {
    const char* what;
    AlertSettings settings;
    bool filesPlay;
    std::vector<std::string> log;
  };
  AlertSettings plain;
  plain.soundName = "Hero";
  AlertSettings customOff = customSettings("chime.wav");
  customOff.useCustomSound = false;
  const Case cases[] = {
      {"named sound", plain, true, {"stop", "event complete"}},
      {"imported file", customSettings("chime.wav"), true, {"stop", "file " + chime}},
      {"custom sound switched off", customOff, true, {"stop", "event dialog-warning"}},
      {"file deleted from the folder", customSettings("gone.wav"), true, {"stop", "event dialog-warning"}},
      {"file that is no sound", customSettings("notes.txt"), true, {"stop", "event dialog-warning"}},
      {"file the sound system refuses",
       customSettings("chime.wav"),
       false,
       {"stop", "file " + chime, "event dialog-warning"}},
      {"file name reaching outside", customSettings("../sounds/chime.wav/.."), true, {"stop", "event dialog-warning"}},
  };
  for (const Case& c : cases) {
    log.clear();
    makeSound(c.filesPlay).play(AlertSound::Request::alert(c.settings));
    EXPECT_EQ(log, c.log) << c.what;
  }
}

// Lookups and removal use only the last component, so a path in another folder still removes the
// stored file; removing it again raises no error.
TEST_F(AlertSoundTest, fileNamesAreLookedUpByTheirLastComponentOnly) {
  putInFolder("chime.wav", waveHeader());
  AlertSound sound = makeSound();
  EXPECT_TRUE(sound.fileExists("chime.wav"));
  EXPECT_TRUE(sound.fileExists("/elsewhere/chime.wav"));
  EXPECT_TRUE(sound.fileExists("../../chime.wav"));
  EXPECT_FALSE(sound.fileExists("other.wav"));

  sound.removeFile("/elsewhere/chime.wav");
  EXPECT_FALSE(QFile::exists(inFolder("chime.wav")));
  sound.removeFile("chime.wav");  // already gone: no error
}

// Each name refers to the folder or its parent; all are refused by storedName, fileExists,
// removeFile and importFile, and both chime.wav and alerts.json in the parent survive.
TEST_F(AlertSoundTest, namesOfTheFolderOrItsParentAreRefused) {
  putInFolder("chime.wav", waveHeader());
  ASSERT_TRUE(writeFile(root.filePath("Pondrel/alerts.json"), "{}"));
  AlertSound sound = makeSound();
  for (std::string name : {"", ".", "..", "sounds/..", "/", "a/../"}) {
    EXPECT_FALSE(AlertSound::storedName(name)) << name;
    EXPECT_FALSE(sound.fileExists(name)) << name;
    sound.removeFile(name);
    EXPECT_FALSE(sound.importFile(root.filePath("Pondrel/sounds").toStdString() + "/" + name)) << name;
  }
  EXPECT_TRUE(QFile::exists(inFolder("chime.wav")));
  EXPECT_TRUE(QFile::exists(root.filePath("Pondrel/alerts.json")));
}

// removeFile skips a directory and a symbolic link in the folder, and the link's target outside
// the folder is kept too.
TEST_F(AlertSoundTest, removeLeavesFoldersAndLinksAlone) {
  putInFolder("chime.wav", waveHeader());
  ASSERT_TRUE(QDir().mkpath(inFolder("folder.wav")));
  ASSERT_TRUE(writeFile(root.filePath("outside.wav"), waveHeader()));
  ASSERT_TRUE(QFile::link(root.filePath("outside.wav"), inFolder("link.wav")));
  AlertSound sound = makeSound();
  sound.removeFile("folder.wav");
  sound.removeFile("link.wav");
  EXPECT_TRUE(QFileInfo(inFolder("folder.wav")).isDir());
  EXPECT_TRUE(QFileInfo(inFolder("link.wav")).isSymLink());
  EXPECT_TRUE(QFile::exists(root.filePath("outside.wav")));
}

// Import copies under the source's file name: Pondrel is not readable by others and sounds not by
// its group. A second import overwrites the copy, leaving exactly one file and no hidden
// leftovers.
TEST_F(AlertSoundTest, importCopiesIntoAPrivateFolderUnderTheFileName) {
  QTemporaryDir elsewhere;
  const QString source = elsewhere.filePath("My Chime.wav");
  ASSERT_TRUE(writeFile(source, waveHeader() + "first"));
  AlertSound sound = makeSound();

  EXPECT_EQ(sound.importFile(source.toStdString()), "My Chime.wav");
  EXPECT_EQ(readFile(inFolder("My Chime.wav")), waveHeader() + "first");
  EXPECT_EQ(QFileInfo(root.filePath("Pondrel")).permissions() & QFileDevice::ReadOther, 0);
  EXPECT_EQ(QFileInfo(root.filePath("Pondrel/sounds")).permissions() & QFileDevice::ReadGroup, 0);

  ASSERT_TRUE(writeFile(source, waveHeader() + "second"));
  EXPECT_EQ(sound.importFile(source.toStdString()), "My Chime.wav");
  EXPECT_EQ(readFile(inFolder("My Chime.wav")), waveHeader() + "second");
  EXPECT_EQ(QDir(root.filePath("Pondrel/sounds")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Importing the stored file itself, including by a path through "..", returns its name and leaves
// its contents as they were.
TEST_F(AlertSoundTest, importingTheStoredFileItselfKeepsIt) {
  putInFolder("chime.wav", waveHeader() + "kept");
  AlertSound sound = makeSound();
  EXPECT_EQ(sound.importFile(inFolder("chime.wav").toStdString()), "chime.wav");
  EXPECT_EQ(sound.importFile(root.filePath("Pondrel/sounds/../sounds/chime.wav").toStdString()), "chime.wav");
  EXPECT_EQ(readFile(inFolder("chime.wav")), waveHeader() + "kept");
}

// A missing source and a directory source both fail, leaving the stored file and the file count
// unchanged.
TEST_F(AlertSoundTest, aFailedImportChangesNothing) {
  putInFolder("chime.wav", waveHeader() + "kept");
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir().mkpath(elsewhere.filePath("chime.wav")));
  AlertSound sound = makeSound();
  EXPECT_FALSE(sound.importFile(elsewhere.filePath("missing.wav").toStdString()));
  EXPECT_FALSE(sound.importFile(elsewhere.filePath("chime.wav").toStdString()));
  EXPECT_EQ(readFile(inFolder("chime.wav")), waveHeader() + "kept");
  EXPECT_EQ(QDir(root.filePath("Pondrel/sounds")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The old value is restored afterwards; isNull tells an unset variable from an empty one, so an
// unset variable is unset again.
TEST_F(AlertSoundTest, theDefaultFolderIsInTheUsersDataFolder) {
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", root.path().toUtf8());
  EXPECT_EQ(AlertSound::defaultFolder(), root.filePath("Pondrel/sounds").toStdString());
  if (saved.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", saved);
}

// Requests compare equal only when both the case (system or alert) and the payload match.
TEST(AlertSoundRequestTest, equalByCaseAndPayload) {
  AlertSettings changed;
  changed.soundName = "Pop";
  EXPECT_EQ(AlertSound::Request::system("Glass"), AlertSound::Request::system("Glass"));
  EXPECT_NE(AlertSound::Request::system("Glass"), AlertSound::Request::system("Ping"));
  EXPECT_EQ(AlertSound::Request::alert(AlertSettings()), AlertSound::Request::alert(AlertSettings()));
  EXPECT_NE(AlertSound::Request::alert(AlertSettings()), AlertSound::Request::alert(changed));
}

}  // namespace
}  // namespace pondrel
