#include "app/program/SingleInstance.h"
#include "support/app/EventWaiting.h"
#include "support/app/Files.h"
#include "support/app/ProgramRun.h"
#include "support/app/RunningProgramFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Two copies of the program on one data folder where the session bus cannot tell them apart:
/// none is usable (an address that leads nowhere), as in a shell whose bus went away.
class OneCopyPerDataFolderInSessionTest : public testing::RunningProgramFixture {
protected:
  static constexpr int kQuestions = 30;

  void prepareHome() override {
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
  }

  fs::path data() const { return home.filePath(QStringLiteral("data/Pondrel")).toStdString(); }
  fs::path lockFile() const { return home.filePath(QStringLiteral("data/Pondrel.lock")).toStdString(); }

  static QString questionID(int round, int number) { return QStringLiteral("r%1q%2").arg(round).arg(number); }

  void ask(int round, int number) {
    const QString id = questionID(round, number);
    ASSERT_TRUE(placeDataFile(
        QStringLiteral("inbox/%1.json").arg(id),
        QStringLiteral(R"({"id":"%1","source":"Codex","kind":"question","title":"Merge it?"})").arg(id).toUtf8()));
  }

  int questionsWaiting(int round) const {
    const QByteArray waiting = testing::readFile(dataFile(QStringLiteral("waiting.json")));
    int count = 0;
    for (int number = 1; number <= kQuestions; ++number)
      count += waiting.contains(("\"" + questionID(round, number) + "\"").toUtf8()) ? 1 : 0;
    return count;
  }

  /// Starts the first copy and waits until it holds the data folder and runs without the bus.
  void startFirst() {
    running.setProcessEnvironment(environment);
    running.start(QStringLiteral(PONDREL_EXECUTABLE), QStringList());
    ASSERT_TRUE(running.waitForStarted());
    QByteArray errors;
    ASSERT_TRUE(testing::processEventsUntil([&] {
      errors += running.readAllStandardError();
      return errors.contains("No session bus");
    })) << errors.toStdString();
    ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));
  }
};

// Whoever deletes the lock file (after reading that the folder is held, say), or the whole data
// folder, must not let a second copy run beside the first.
TEST_F(OneCopyPerDataFolderInSessionTest, ASecondCopyEndsWithItsLineAndEveryQuestionReachesTheFirst) {
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"nothing changed", [] {}},
      {"the lock file deleted",
       [&] {
         fs::remove(lockFile());
         // Taken again by the first copy at once, on a file of its own.
         ASSERT_TRUE(testing::processEventsUntil([&] { return fs::exists(lockFile()); }));
       }},
      {"the whole data folder removed, and its inbox made again",
       [&] {
         fs::remove_all(data());
         fs::create_directories(data() / "inbox");
       }},
  };
  startFirst();
  int round = 0;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ++round;
    change();
    if (HasFatalFailure())
      return;

    // The questions land at once while the second copy starts.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PONDREL_EXECUTABLE), QStringList());
    ASSERT_TRUE(second.waitForStarted());
    for (int number = 1; number <= kQuestions; ++number)
      ask(round, number);
    ASSERT_TRUE(second.waitForFinished(60'000));
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Pondrel is already running for the data folder ") +
                              QString::fromStdString(data().string())))
        << said.toStdString();

    EXPECT_TRUE(testing::processEventsUntil([&] { return questionsWaiting(round) == kQuestions; }))
        << questionsWaiting(round) << " of " << kQuestions << " questions saved\n"
        << testing::readFile(dataFile(QStringLiteral("waiting.json"))).toStdString();
    ASSERT_EQ(running.state(), QProcess::Running);
  }
}

/// The program killed and started again at once, before the bus has seen it go.
class KilledAndStartedAgainInSessionTest : public testing::RunningProgramFixture {};

// A copy killed a moment ago still owns the bus name until the bus notices, and answers
// nothing; every other round makes that moment long: the copy is stopped while the next one
// starts and finds it, and killed while that one waits for its answer.
TEST_F(KilledAndStartedAgainInSessionTest, EveryStartRightAfterAKillRuns) {
  constexpr int kRounds = 8;
  auto start = [this] {
    auto started = std::make_unique<QProcess>();
    started->setProcessEnvironment(environment);
    started->start(QStringLiteral(PONDREL_EXECUTABLE), QStringList());
    return started;
  };
  auto ownsTheName = [](const QProcess& process) {
    auto pid = QDBusConnection::sessionBus().interface()->servicePid(SingleInstance::kServiceName);
    return pid.isValid() && qint64(pid.value()) == process.processId();
  };
  std::unique_ptr<QProcess> current = start();
  ASSERT_TRUE(testing::processEventsUntil([&] { return ownsTheName(*current); }));
  for (int round = 1; round <= kRounds; ++round) {
    const bool stoppedFirst = round % 2 == 0;
    SCOPED_TRACE(::testing::Message() << "round " << round << (stoppedFirst ? ", stopped first" : ""));
    std::unique_ptr<QProcess> next;
    if (stoppedFirst) {
      ::kill(pid_t(current->processId()), SIGSTOP);
      next = start();
      testing::processEventsFor(2s);
      current->kill();
    } else {
      current->kill();
      next = start();
    }
    ASSERT_TRUE(next->waitForStarted());
    current->waitForFinished();
    testing::processEventsUntil([&] { return next->state() != QProcess::Running || ownsTheName(*next); });
    ASSERT_EQ(next->state(), QProcess::Running) << "status " << next->exitCode() << "\n"
                                                << next->readAllStandardError().toStdString();
    ASSERT_TRUE(ownsTheName(*next));
    current = std::move(next);
  }
  current->kill();
  current->waitForFinished();
}

#endif

}  // namespace
}  // namespace pondrel
