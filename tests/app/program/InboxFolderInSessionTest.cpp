#include "app/coordinator/AppCoordinator.h"
#include "core/model/AlertSettings.h"
#include "support/app/EventWaiting.h"
#include "support/app/RunningProgramFixture.h"

#include <QDir>

#include <gtest/gtest.h>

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

#endif

}  // namespace
}  // namespace pondrel
