#include "app/coordinator/AppCoordinator.h"
#include "core/model/AlertSettings.h"
#include "support/app/EventWaiting.h"
#include "support/app/Files.h"
#include "support/app/RunningProgramFixture.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

namespace fs = std::filesystem;

/// The program while the user, or an agent's hook, does what it likes with the inbox folder:
/// removes it, moves it away or puts a link at its place, and makes it again.
class InboxFolderInSessionTest : public testing::RunningProgramFixture {
protected:
  /// Well below the coordinator's safety timer, which reads the inbox by itself: a takeover
  /// within this was brought by the folder's watch. Generous for a slow sanitized build.
  static constexpr int kTakeoverLimitMs = 15'000;
  static_assert(kTakeoverLimitMs < AppCoordinator::safetyIntervalSeconds * 1000 / 2);

  void prepareHome() override {
    AlertSettings settings;
    settings.soundEnabled = false;
    keepSettings(settings);
    // The trace of every takeover goes to the program's standard error, which a failure shows.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pondrel.takeover=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QStringLiteral("%{time hh:mm:ss.zzz} %{category}: %{message}"));
  }

  fs::path data() const { return home.filePath(QStringLiteral("data/Pondrel")).toStdString(); }
  fs::path inbox() const { return dataFile(QStringLiteral("inbox")).toStdString(); }
  fs::path aside() const { return dataFile(QStringLiteral("inbox.aside")).toStdString(); }

  /// The program's standard error so far.
  const QByteArray& errors() {
    errors_ += running.readAllStandardError();
    return errors_;
  }
  /// How many times the log told that the inbox is a link.
  qsizetype refusalsTold() { return errors().count("is a symbolic link;"); }

  void drop(const QString& name, const QString& json) {
    ASSERT_TRUE(placeDataFile(QStringLiteral("inbox/%1.json").arg(name), json.toUtf8()));
  }
  void ask(const QString& id) {
    drop(id, QStringLiteral(R"({"id":"%1","source":"Codex","kind":"question","title":"Merge it?"})").arg(id));
  }
  void resolve(const QString& id) {
    drop(id + QStringLiteral("-done"), QStringLiteral(R"({"id":"%1","action":"resolve"})").arg(id));
  }
  static QString questionWindow() { return QStringLiteral("Codex has a question"); }

  /// Moves the inbox aside, puts a link to another folder at its place until the program has
  /// told it refuses it, and puts the folder back.
  void swapForALinkAndBack() {
    const fs::path elsewhere = home.filePath(QStringLiteral("elsewhere")).toStdString();
    fs::create_directories(elsewhere);
    const qsizetype told = refusalsTold();
    fs::rename(inbox(), aside());
    fs::create_directory_symlink(elsewhere, inbox());
    ASSERT_TRUE(testing::processEventsUntil([&] { return refusalsTold() == told + 1; }, kTakeoverLimitMs))
        << "the link was not told\n"
        << errors().toStdString();
    fs::remove(inbox());
    fs::rename(aside(), inbox());
  }

  /// A calendar file of a meeting a while ahead, for `folder`, a data folder.
  static void writeMeeting(const fs::path& folder, const QString& title) {
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(20 * 60);
    const QString text = QStringLiteral(
                             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel tests//EN\r\nBEGIN:VEVENT\r\n"
                             "UID:%1@pondrel.test\r\nDTSTAMP:%2\r\nDTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%1\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n")
                             .arg(title, start.toString(format), start.addSecs(1800).toString(format));
    const fs::path calendar = folder / "calendars" / "work" / "team";
    fs::create_directories(calendar);
    ASSERT_TRUE(testing::writeFile(QString::fromStdString((calendar / ".meeting.ics").string()), text.toUtf8()));
    fs::rename(calendar / ".meeting.ics", calendar / (title.toStdString() + ".ics"));
  }
  /// Whether the meetings the program read, as the widget file shows them, include `title`.
  bool widgetShows(const QString& title) const {
    return testing::readFile(dataFile(QStringLiteral("group/widget.json"))).contains(title.toUtf8());
  }

  QByteArray errors_;
};

TEST_F(InboxFolderInSessionTest, AQuestionTakesOverAfterTheInboxWasMadeAgainOrSwappedForALinkAndBack) {
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"removed and made again by mkdir -p",
       [&] {
         ASSERT_TRUE(QDir(dataFile(QStringLiteral("inbox"))).removeRecursively());
         ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("inbox"))));
       }},
      {"moved aside and made again",
       [&] {
         fs::rename(inbox(), dataFile(QStringLiteral("inbox.old")).toStdString());
         ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("inbox"))));
       }},
      {"swapped for a link and back", [&] { swapForALinkAndBack(); }},
      // A link that comes again after the folder was read is told again.
      {"swapped for a link and back once more", [&] { swapForALinkAndBack(); }},
  };
  startRunning();
  ASSERT_TRUE(testing::processEventsUntil([&] { return fs::is_directory(inbox()); }));

  int round = 0;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const QString id = QStringLiteral("q%1").arg(++round);
    change();
    if (HasFatalFailure())
      return;
    ask(id);
    ASSERT_TRUE(testing::processEventsUntil([&] { return windowShows(questionWindow()); }, kTakeoverLimitMs))
        << "the question did not take over\n"
        << errors().toStdString();
    resolve(id);
    ASSERT_TRUE(testing::processEventsUntil([&] { return !windowShows(questionWindow()); })) << errors().toStdString();
  }
  EXPECT_EQ(refusalsTold(), 2);
}

// A reset of the whole data folder, then an agent's hook that makes its inbox again; or a data
// folder put in its place that holds a question already. Whatever keeps the folder open meanwhile
// (a shell working in it) must not keep the inbox and the calendars from being taken up again.
TEST_F(InboxFolderInSessionTest, QuestionsAndCalendarsAreReadAgainAfterTheWholeDataFolderWasMadeAgain) {
  const fs::path prepared = home.filePath(QStringLiteral("prepared/Pondrel")).toStdString();
  QProcess shell;
  const std::vector<std::pair<const char*, std::function<void(const QString& id)>>> changes{
      {"removed, and its inbox made again by mkdir -p",
       [&](const QString& id) {
         fs::remove_all(data());
         fs::create_directories(inbox());
         writeMeeting(data(), QStringLiteral("Meeting-") + id);
         ask(id);
       }},
      {"replaced by a data folder that holds a question",
       [&](const QString& id) {
         fs::create_directories(prepared / "inbox");
         ASSERT_TRUE(testing::writeFile(
             QString::fromStdString((prepared / "inbox" / (id.toStdString() + ".json")).string()),
             QStringLiteral(R"({"id":"%1","source":"Codex","kind":"question","title":"Merge it?"})").arg(id).toUtf8()));
         writeMeeting(prepared, QStringLiteral("Meeting-") + id);
         fs::remove_all(data());
         fs::rename(prepared, data());
       }},
      {"removed while a shell works in it, and its inbox made again by mkdir -p",
       [&](const QString& id) {
         shell.setWorkingDirectory(QString::fromStdString(data().string()));
         shell.start(QStringLiteral("sleep"), {QStringLiteral("600")});
         ASSERT_TRUE(shell.waitForStarted());
         fs::remove_all(data());
         testing::processEventsFor(std::chrono::milliseconds(300));
         fs::create_directories(inbox());
         writeMeeting(data(), QStringLiteral("Meeting-") + id);
         ask(id);
       }},
  };
  startRunning();
  ASSERT_TRUE(testing::processEventsUntil([&] { return fs::is_directory(inbox()); }));

  int round = 0;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const QString id = QStringLiteral("d%1").arg(++round);
    change(id);
    if (HasFatalFailure())
      break;
    EXPECT_TRUE(testing::processEventsUntil([&] { return windowShows(questionWindow()); }, kTakeoverLimitMs))
        << "the question did not take over\n"
        << errors().toStdString();
    EXPECT_TRUE(
        testing::processEventsUntil([&] { return widgetShows(QStringLiteral("Meeting-") + id); }, kTakeoverLimitMs))
        << "the calendars were not read again\n"
        << errors().toStdString();
    resolve(id);
    ASSERT_TRUE(testing::processEventsUntil([&] { return !windowShows(questionWindow()); })) << errors().toStdString();
  }
  shell.kill();
  shell.waitForFinished();
}

#endif

}  // namespace
}  // namespace pondrel
