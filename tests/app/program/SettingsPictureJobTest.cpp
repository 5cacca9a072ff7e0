/*
 * Checks the settings picture jobs in two ways. In process, it tests how SettingsSnapshot names
 * sections and words its summary, and how SettingsAccountSnapshot maps text to a variant, a
 * height, a fixed device ID and a sign-in state. When PONDREL_EXECUTABLE is defined, it also runs
 * the program with --snapshot-settings or --snapshot-settings-account in a temporary folder that
 * holds a home of its own. It then reads back the written PNGs for their sizes, checks standard
 * output and error, and compares every file under the home before and after the run.
 */
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/program/CommandLineJobs.h"
#include "app/program/SettingsAccountSnapshot.h"
#include "app/program/SettingsSnapshot.h"
#include "support/app/ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using Variant = SettingsAccountSnapshot::Variant;

// summaryLine compares the count against the expected 24: any other count, including 0, gets the
// note in parentheses.
TEST(SettingsSnapshotNames, ExtraSectionsAreNumberedAndTheSummarySaysSo) {
  EXPECT_EQ(SettingsSnapshot::expectedSections(), 24);
  EXPECT_EQ(SettingsSnapshot::names().size(), 9u);
  EXPECT_EQ(SettingsSnapshot::sectionName(SettingsTab::calendars, 0), "accounts");
  EXPECT_EQ(SettingsSnapshot::sectionName(SettingsTab::calendars, 3), "reminders");
  // Five runs for a tab of four names.
  EXPECT_EQ(SettingsSnapshot::sectionName(SettingsTab::calendars, 4), "calendars-5");
  EXPECT_EQ(SettingsSnapshot::sectionName(SettingsTab::account, 1), "account-2");
  EXPECT_EQ(SettingsSnapshot::summaryLine(24, "out/settings"), "Wrote 9 tabs and 24 sections to out/settings");
  EXPECT_EQ(SettingsSnapshot::summaryLine(25, "out/settings"),
            "Wrote 9 tabs and 25 sections to out/settings (expected 24 sections, so some are numbered)");
  EXPECT_EQ(SettingsSnapshot::summaryLine(0, "x"),
            "Wrote 9 tabs and 0 sections to x (expected 24 sections, so some are numbered)");
}

// variantFor matches only the exact lowercase words; "Signedin" with a capital, an empty string
// and no text at all each fall back to signedOut, and both signed states share the height 240.
TEST(SettingsAccountSnapshot, VariantsAreExactTextAndSetTheHeight) {
  struct Row {
    std::optional<std::string> text;
    Variant variant;
    int height;
  };
  const Row rows[] = {{"phone", Variant::phone, 470},          {"code", Variant::code, 250},
                      {"signedin", Variant::signedIn, 240},    {"Signedin", Variant::signedOut, 240},
                      {std::nullopt, Variant::signedOut, 240}, {"", Variant::signedOut, 240}};
  for (const Row& row : rows) {
    // The text, or "none" when absent, is streamed so a failing row can be told apart from the
    // others.
    EXPECT_EQ(SettingsAccountSnapshot::variantFor(row.text), row.variant) << row.text.value_or("none");
    EXPECT_EQ(SettingsAccountSnapshot::heightOf(row.variant), row.height) << row.text.value_or("none");
  }
}

TEST(SettingsAccountSnapshot, EveryPictureHasTheFixedDeviceIDAndTheSignedInAndPhonePicturesAreSignedIn) {
  for (Variant variant : {Variant::signedOut, Variant::signedIn, Variant::code, Variant::phone}) {
    // deviceID is awaited with QCoro::waitFor, which runs the coroutine to its end before the
    // comparison.
    SettingsAccountSnapshot snapshot(variant);
    EXPECT_EQ(QCoro::waitFor(snapshot.deviceAccount().deviceID()), std::string(SettingsAccountSnapshot::kDeviceID));
    // The phone section follows the account, so its picture is of a signed-in computer.
    EXPECT_EQ(snapshot.deviceAccount().isSignedIn(), variant == Variant::signedIn || variant == Variant::phone);
    QImage picture = snapshot.render();
    // The width is 540 for every variant; only the height follows heightOf.
    EXPECT_EQ(picture.size(), QSize(540, SettingsAccountSnapshot::heightOf(variant)));
    // The section draws something: not every pixel is the background.
    EXPECT_NE(picture, QImage(picture.size(), picture.format())) << static_cast<int>(variant);
  }
  // The account email is checked only on the signed-in variant.
  SettingsAccountSnapshot signedIn(Variant::signedIn);
  EXPECT_EQ(signedIn.deviceAccount().email(), std::optional<std::string>("alex@example.com"));
}

TEST(CommandLineJobsTest, TheSettingsPictureJobsAreBuilt) {
  // writers() is keyed by job kind, so both picture jobs must have an entry.
  auto writers = CommandLineJobs::writers();
  EXPECT_TRUE(writers.contains(CommandLine::JobKind::snapshotSettings));
  EXPECT_TRUE(writers.contains(CommandLine::JobKind::snapshotSettingsAccount));
}

#ifdef PONDREL_EXECUTABLE

/// Runs the program in `folder` with a home of its own there, without a display or a
/// session bus: the jobs need neither.
testing::ProgramRun runProgram(const QTemporaryDir& folder, const QStringList& arguments) {
  QProcessEnvironment environment = testing::environmentWithoutDisplay();
  // HOME and both XDG folders point under folder/home, the tree that the picture test snapshots
  // before and after a run.
  environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("home/config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("home/data")));
  // The bus address names a socket path that does not exist, so no session bus can be reached.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
  // The working directory is folder, so a relative output path such as out/settings lands inside
  // it.
  return testing::runProgram(QStringLiteral(PONDREL_EXECUTABLE), arguments, environment, folder.path());
}

/// Every file under `folder` with its contents.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
  std::map<QString, QByteArray> files;
  // Hidden files are included and subfolders are walked, so a dotfile written anywhere under the
  // home also changes the map. Files that cannot be opened are left out.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      files[file.fileName()] = file.readAll();
  }
  return files;
}

TEST(SettingsPictureJob, WritesNineTabsAndTwentyFourSectionsAndLeavesTheUsersFilesAlone) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The user's own preferences, with a last tab the job must neither read nor write.
  QString preferences = folder.filePath(QStringLiteral("home/config/Pondrel/Pondrel.conf"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(preferences).path()));
  ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("home/data/keyrings"))));
  {
    QFile file(preferences);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the block ends, before the home is snapshotted, so its contents are
    // in the snapshot.
    file.write("[General]\nsettingsLastTab=alerts\nalertSettings=\"{}\"\n");
  }
  // Taken after the preferences are written, so the later comparison catches any file the run
  // adds, removes or changes.
  std::map<QString, QByteArray> before = filesUnder(folder.filePath(QStringLiteral("home")));

  testing::ProgramRun run = runProgram(folder, {QStringLiteral("--snapshot-settings"), QStringLiteral("out/settings")});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  // Exactly the summary for 24 sections, with no note, so no section got a numbered name.
  EXPECT_EQ(run.output, QStringLiteral("Wrote 9 tabs and 24 sections to out/settings\n"));
  // Nothing of Qt's talk about drawing without a display.
  EXPECT_EQ(run.errors, QString());
  QDir out(folder.filePath(QStringLiteral("out/settings")));
  for (SettingsTab tab : allSettingsTabs) {
    // Each tab's whole picture is named after the tab's raw value, as tab-<value>.png.
    QImage whole(out.filePath(QStringLiteral("tab-%1.png").arg(QString::fromUtf8(rawValue(tab).data()))));
    EXPECT_EQ(whole.size(), QSize(720, 640)) << rawValue(tab);
    for (const std::string& name : SettingsSnapshot::names().at(tab)) {
      QImage section(out.filePath(QString::fromStdString(name) + QStringLiteral(".png")));
      EXPECT_EQ(section.width(), 540) << name;
      // A section with its margins, never a whole tab.
      EXPECT_GT(section.height(), 56) << name;
      EXPECT_LT(section.height(), 800) << name;
    }
  }
  // 9 whole-tab pictures plus 24 sections; one extra file, such as a numbered section, makes the
  // count differ.
  EXPECT_EQ(out.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 9 + 24);
  EXPECT_EQ(filesUnder(folder.filePath(QStringLiteral("home"))), before);
}

TEST(SettingsPictureJob, AccountPicturesHaveTheirVariantsHeight) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Row {
    QStringList variant;
    int height;
  };
  // An empty list passes no variant argument at all, which gives the signed-out height.
  const Row rows[] = {{{"phone"}, 470}, {{"code"}, 250}, {{"signedin"}, 240}, {{"Signedin"}, 240}, {{}, 240}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant.join(' ').toStdString());
    QString path = folder.filePath(QStringLiteral("a.png"));
    // Removed before each run, so the size read back comes from this row's picture and not from
    // the previous row's.
    QFile::remove(path);
    testing::ProgramRun run =
        runProgram(folder, QStringList{QStringLiteral("--snapshot-settings-account"), path} + row.variant);
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QString());
    EXPECT_EQ(run.errors, QString());
    EXPECT_EQ(QImage(path).size(), QSize(540, row.height));
  }
}

TEST(SettingsPictureJob, EachPhonePictureShowsANewCode) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString first = folder.filePath(QStringLiteral("first.png"));
  QString second = folder.filePath(QStringLiteral("second.png"));
  ASSERT_EQ(runProgram(folder, {QStringLiteral("--snapshot-settings-account"), first, QStringLiteral("phone")}).status,
            0);
  ASSERT_EQ(runProgram(folder, {QStringLiteral("--snapshot-settings-account"), second, QStringLiteral("phone")}).status,
            0);
  QImage one(first);
  QImage two(second);
  ASSERT_EQ(one.size(), two.size());
  // Two runs of the same phone variant give pictures of equal size but different pixels, so the
  // drawn code differs on each run.
  EXPECT_NE(one, two);
}

TEST(SettingsPictureJob, APathInAMissingFolderFails) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The folder named missing is never created, so the write has nowhere to go.
  QString path = folder.filePath(QStringLiteral("missing/a.png"));
  testing::ProgramRun run =
      runProgram(folder, {QStringLiteral("--snapshot-settings-account"), path, QStringLiteral("code")});
  EXPECT_NE(run.status, 0);
  // One line, naming the file and the reason.
  EXPECT_TRUE(run.errors.startsWith(QStringLiteral("Could not write the picture to ") + path + QStringLiteral(": ")))
      << run.errors.toStdString();
  EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.endsWith(QStringLiteral(".\n"))) << run.errors.toStdString();
  // A failed write leaves no file behind.
  EXPECT_FALSE(QFile::exists(path));
}

#endif

}  // namespace
}  // namespace pondrel
