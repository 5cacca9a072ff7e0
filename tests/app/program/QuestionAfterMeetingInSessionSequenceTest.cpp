#include "core/base/Json.h"
#include "core/model/AlertSettings.h"
#include "support/app/EventWaiting.h"
#include "support/app/Files.h"
#include "support/app/RunningProgramFixture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program as a user runs it beside a coding agent: meetings come from a calendar folder
/// and take over at their alert time, the user sends each away with Esc, and an agent's
/// question lands in the inbox soon after. Every question must take over by itself.
class QuestionAfterMeetingInSessionSequence : public testing::RunningProgramFixture {
protected:
  static constexpr int kRounds = 20;
  /// The lead of the default settings: a meeting alerts this long before it starts.
  static int leadSeconds() { return AlertSettings().leadTimeSeconds; }

  void prepareHome() override {
    if (qgetenv("PONDREL_SESSION_WM") != "1")
      GTEST_SKIP() << "needs the window manager of PONDREL_SESSION_WM=1, which gives the takeover the keyboard";
    AlertSettings settings;
    settings.soundEnabled = false;
    keepSettings(settings);
    ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("calendars/work/team"))));
    // The trace of every takeover goes to the program's standard error, which a failure shows.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pondrel.takeover=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QStringLiteral("%{time hh:mm:ss.zzz} %{category}: %{message}"));
  }

  /// A meeting of its own for round `round` whose alert comes `alertInSeconds` from now.
  void writeMeeting(int round, int alertInSeconds) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(leadSeconds() + alertInSeconds);
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QByteArray stamp = start.toString(format).toUtf8();
    const QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel tests//EN\r\nBEGIN:VEVENT\r\nUID:round-" +
        QByteArray::number(round) + "@pondrel.test\r\nDTSTAMP:" + stamp + "\r\nDTSTART:" + stamp +
        "\r\nDTEND:" + start.addSecs(1800).toString(format).toUtf8() + "\r\nSUMMARY:" + meetingTitle(round).toUtf8() +
        "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(placeDataFile(QStringLiteral("calendars/work/team/round-%1.ics").arg(round), text));
  }

  static QString meetingTitle(int round) { return QStringLiteral("Standup number %1").arg(round); }
  static QString questionID(int round) { return QStringLiteral("q%1").arg(round); }
  static QString questionWindow() { return QStringLiteral("Codex has a question"); }

  void ask(int round) {
    ASSERT_TRUE(placeDataFile(QStringLiteral("inbox/%1.json").arg(questionID(round)),
                              QStringLiteral(R"({"id":"%1","source":"Codex","kind":"question","title":"Merge it?"})")
                                  .arg(questionID(round))
                                  .toUtf8()));
  }

  void resolve(int round) {
    ASSERT_TRUE(placeDataFile(QStringLiteral("inbox/%1-done.json").arg(questionID(round)),
                              QStringLiteral(R"({"id":"%1","action":"resolve"})").arg(questionID(round)).toUtf8()));
  }

  /// The waiting list as the program last wrote it.
  QByteArray waitingList() const { return testing::readFile(dataFile(QStringLiteral("waiting.json"))); }

  /// Whether the waiting list holds the question of `round` in its "seen" marks.
  bool markedSeen(int round) const {
    const Json saved = Json::parse(waitingList().toStdString(), nullptr, false);
    const Json* queue = json::find(saved, "queue");
    const Json* seen = queue ? json::find(*queue, "seen") : nullptr;
    return seen && seen->is_array() &&
           std::find(seen->begin(), seen->end(), Json(questionID(round).toStdString())) != seen->end();
  }

  /// Runs xdotool with `action` ("key", "keydown", "keyup") on Esc.
  static void escape(const QString& action) {
    QProcess::execute(QStringLiteral("xdotool"), {action, QStringLiteral("Escape")});
  }

  /// Runs the event loop for `milliseconds`, as a user's pause between two things.
  static void pause(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    testing::processEventsUntil([&] { return elapsed.hasExpired(milliseconds); });
  }

  std::string programErrors() { return running.readAllStandardError().toStdString(); }
};

TEST_F(QuestionAfterMeetingInSessionSequence, EveryQuestionAfterADismissedMeetingTakesOver) {
  startRunning();
  ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));

  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    // Alternately at once, as the file is read, and a moment later, when the alert timer fires.
    writeMeeting(round, round % 2 == 0 ? 0 : 2);
    ASSERT_TRUE(testing::processEventsUntil([&] { return windowShows(meetingTitle(round)); })) << programErrors();
    if (round % 4 != 0) {
      escape(QStringLiteral("key"));
      ASSERT_TRUE(testing::processEventsUntil([&] { return !windowShows(meetingTitle(round)); })) << programErrors();
      pause(1000);
      ask(round);
      ASSERT_TRUE(testing::processEventsUntil([&] { return windowShows(questionWindow()); }))
          << "the question did not take over\n"
          << waitingList().toStdString() << "\n"
          << programErrors();
    } else {
      // The question waits behind the meeting, and the Esc that sends the meeting away is
      // held on into the question's takeover, which comes at once, until it repeats there.
      ask(round);
      ASSERT_TRUE(testing::processEventsUntil([&] { return waitingList().contains(questionID(round).toUtf8()); }));
      escape(QStringLiteral("keydown"));
      const bool shown = testing::processEventsUntil([&] { return windowShows(questionWindow()); });
      pause(1000);
      escape(QStringLiteral("keyup"));
      ASSERT_TRUE(shown) << "the question did not take over\n" << programErrors();
    }
    // A moment more, in which nothing may answer it in the user's place.
    pause(300);
    EXPECT_TRUE(windowShows(questionWindow())) << programErrors();
    EXPECT_FALSE(markedSeen(round)) << waitingList().toStdString() << "\n" << programErrors();

    // Resolved by its agent: it leaves the screen unanswered, ready for the next round.
    resolve(round);
    ASSERT_TRUE(testing::processEventsUntil([&] { return !windowShows(questionWindow()); })) << programErrors();
  }
}

#endif

}  // namespace
}  // namespace pondrel
