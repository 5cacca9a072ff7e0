#include "support/app/EventWaiting.h"
#include "support/app/Files.h"
#include "support/app/ProgramRun.h"
#include "support/app/RunningProgramFixture.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// Two copies of the program on one data folder where the session bus cannot tell them apart:
/// none is usable (an address that leads nowhere), as in a shell whose bus went away.
class OneCopyPerDataFolderInSessionTest : public testing::RunningProgramFixture {
protected:
  static constexpr int kQuestions = 40;

  void prepareHome() override {
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
  }

  static QString questionID(int number) { return QStringLiteral("q%1").arg(number); }

  void ask(int number) {
    ASSERT_TRUE(placeDataFile(QStringLiteral("inbox/%1.json").arg(questionID(number)),
                              QStringLiteral(R"({"id":"%1","source":"Codex","kind":"question","title":"Merge it?"})")
                                  .arg(questionID(number))
                                  .toUtf8()));
  }

  int questionsWaiting() const {
    const QByteArray waiting = testing::readFile(dataFile(QStringLiteral("waiting.json")));
    int count = 0;
    for (int number = 1; number <= kQuestions; ++number)
      count += waiting.contains(("\"" + questionID(number) + "\"").toUtf8()) ? 1 : 0;
    return count;
  }

  QByteArray errors;
};

TEST_F(OneCopyPerDataFolderInSessionTest, ASecondCopyEndsWithItsLineAndEveryQuestionReachesTheFirst) {
  running.setProcessEnvironment(environment);
  running.start(QStringLiteral(PONDREL_EXECUTABLE), QStringList());
  ASSERT_TRUE(running.waitForStarted());
  // Said once the first copy holds the data folder and runs without the bus.
  ASSERT_TRUE(testing::processEventsUntil([&] {
    errors += running.readAllStandardError();
    return errors.contains("No session bus");
  })) << errors.toStdString();
  ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));

  // The questions land while the second copy starts.
  QProcess second;
  second.setProcessEnvironment(environment);
  second.start(QStringLiteral(PONDREL_EXECUTABLE), QStringList());
  ASSERT_TRUE(second.waitForStarted());
  for (int number = 1; number <= kQuestions; ++number)
    ask(number);
  ASSERT_TRUE(second.waitForFinished(60'000));
  const QString said = QString::fromUtf8(second.readAllStandardError());
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Pondrel is already running for the data folder ") +
                            home.filePath(QStringLiteral("data/Pondrel"))))
      << said.toStdString();

  EXPECT_TRUE(testing::processEventsUntil([&] { return questionsWaiting() == kQuestions; }))
      << questionsWaiting() << " of " << kQuestions << " questions saved\n"
      << testing::readFile(dataFile(QStringLiteral("waiting.json"))).toStdString();
  EXPECT_EQ(running.state(), QProcess::Running);
}

#endif

}  // namespace
}  // namespace pondrel
