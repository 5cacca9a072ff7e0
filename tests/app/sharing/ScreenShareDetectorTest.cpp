/*
 * Tests ScreenShareDetector, which combines three sources (mirroring, a screen watcher and the
 * names of capture requests) into a Readings value, a yes or no answer and a printed line. Unit
 * tests pass lambdas as sources to check name matching, the line format, asynchronous reading,
 * timeouts and printing. Bus tests serve fake logind and GNOME session manager objects on private
 * D-Bus daemons and read them through SessionInhibitors and desktopSources.
 */
#include "app/sharing/ScreenShareDetector.h"

#include "platform/session/SessionInhibitors.h"
#include "support/app/EventWaiting.h"
#include "support/app/PrivateBus.h"
#include "support/app/Session.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sstream>

namespace {

/// One entry of logind's ListInhibitors answer: (what, who, why, mode, uid, pid).
struct LogindEntry {
  // Fields are in the order logind sends them: four strings and then two unsigned ints.
  QString what, who, why, mode;
  uint uid = 0;
  uint pid = 0;
};
using LogindEntries = QList<LogindEntry>;

// Writes the six fields as one D-Bus structure in wire order. The matching reader below must use
// the same order, or registration and marshalling fail.
QDBusArgument& operator<<(QDBusArgument& argument, const LogindEntry& entry) {
  argument.beginStructure();
  argument << entry.what << entry.who << entry.why << entry.mode << entry.uid << entry.pid;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, LogindEntry& entry) {
  argument.beginStructure();
  argument >> entry.what >> entry.who >> entry.why >> entry.mode >> entry.uid >> entry.pid;
  argument.endStructure();
  return argument;
}

}  // namespace

// Must appear at global scope after the type, so that qDBusRegisterMetaType can handle LogindEntry
// and lists of it.
Q_DECLARE_METATYPE(LogindEntry)

namespace pondrel {
namespace {

// Answers ListInhibitors with the entries it was given, under the interface name set by
// Q_CLASSINFO.
class FakeLogind : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
  explicit FakeLogind(LogindEntries entries) : entries_(std::move(entries)) {}
public Q_SLOTS:
  LogindEntries ListInhibitors() { return entries_; }

private:
  LogindEntries entries_;
};

// GetInhibitors returns only object paths. Each path is served separately by a FakeGnomeInhibitor.
class FakeSessionManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
  explicit FakeSessionManager(QList<QDBusObjectPath> paths) : paths_(std::move(paths)) {}
public Q_SLOTS:
  QList<QDBusObjectPath> GetInhibitors() { return paths_; }

private:
  QList<QDBusObjectPath> paths_;
};

// Gives one inhibitor's app id and reason when asked for them.
class FakeGnomeInhibitor : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.Inhibitor")
public:
  FakeGnomeInhibitor(QString appID, QString reason) : appID_(std::move(appID)), reason_(std::move(reason)) {}
public Q_SLOTS:
  QString GetAppId() { return appID_; }
  QString GetReason() { return reason_; }

private:
  QString appID_;
  QString reason_;
};

using Readings = ScreenShareDetector::Readings;

// captureName returns the first matching name in list order, or nullopt. Case does not matter, and
// word order can be reversed. A joined "ScreenShare" matches, while the hyphenated
// "screen-sharing" and "Capture" alone do not. In the list of four names, the third wins over the
// fourth.
TEST(ScreenShareDetectorTest, captureNamesMatchTheirWordsInAnyCase) {
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> match;
  };
  const Case cases[] = {
      {{"Zoom Screen Sharing"}, "Zoom Screen Sharing"},
      {{"ScreenShare"}, "ScreenShare"},
      {{"Capture"}, std::nullopt},
      {{"GNOME Desktop Capture"}, "GNOME Desktop Capture"},
      {{"SCREEN CAPTURE in progress"}, "SCREEN CAPTURE in progress"},
      {{"sharing screen with 3 people"}, "sharing screen with 3 people"},
      {{"screen-sharing"}, std::nullopt},
      {{"Firefox", "Playing video", "OBS Screen Capture", "Zoom Screen Sharing"}, "OBS Screen Capture"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScreenShareDetector::captureName(c.names), c.match) << ::testing::PrintToString(c.names);
}

// A source with no value prints "not available", and any signal turns sharing to YES. Control
// characters in a request name are written as escapes, so ESC prints as \x1B.
TEST(ScreenShareDetectorTest, readingLines) {
  struct Case {
    Readings readings;
    std::string line;
  };
  const Case cases[] = {
      {{}, "sharing: no  mirroring: no  screen watcher: not available  capture request: none"},
      {{true, std::nullopt, std::nullopt},
       "sharing: YES  mirroring: yes  screen watcher: not available  capture request: none"},
      {{false, false, std::nullopt}, "sharing: no  mirroring: no  screen watcher: no  capture request: none"},
      {{false, true, std::nullopt}, "sharing: YES  mirroring: no  screen watcher: yes  capture request: none"},
      {{false, std::nullopt, "Zoom Screen Sharing"},
       "sharing: YES  mirroring: no  screen watcher: not available  capture request: Zoom Screen Sharing"},
      {{false, std::nullopt, "screen share\x1B[2J"},
       "sharing: YES  mirroring: no  screen watcher: not available  capture request: screen share\\x1B[2J"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.readings.line(), c.line);
}

// All three sources are called even when the first already says yes, which makes three calls for
// one reading.
TEST(ScreenShareDetectorTest, anySignalMeansSharingAndAllAreRead) {
  int calls = 0;
  auto detector = [&](bool mirroring, bool watcher, std::vector<std::string> names) {
    return ScreenShareDetector({[&calls, mirroring] {
                                  ++calls;
                                  return mirroring;
                                },
                                [&calls, watcher] {
                                  ++calls;
                                  return watcher;
                                },
                                [&calls, names] {
                                  ++calls;
                                  return names;
                                }});
  };
  EXPECT_FALSE(detector(false, false, {"Firefox", "Playing video"}).readings().sharing());
  EXPECT_TRUE(detector(true, false, {}).readings().sharing());
  EXPECT_TRUE(detector(false, true, {}).readings().sharing());
  EXPECT_TRUE(detector(false, false, {"x", "Screen Sharing"}).readings().sharing());
  calls = 0;
  detector(true, true, {"Screen Sharing"}).readings();
  EXPECT_EQ(calls, 3);
}

// The first isSharing() call returns nullopt and starts a read on a worker. A second call before
// the answer starts no new read. onReading fires once, and the cached answer is then true.
TEST(ScreenShareDetectorTest, theAnswerIsReadOnAWorkerAndTold) {
  std::atomic<bool> mirrored = true;
  std::atomic<int> readsOnTheMainThread = 0;
  ScreenShareDetector detector({[&] {
                                  if (QThread::currentThread() == QCoreApplication::instance()->thread())
                                    ++readsOnTheMainThread;
                                  return mirrored.load();
                                },
                                {},
                                [] { return std::vector<std::string>{}; }});
  int told = 0;
  detector.onReading = [&] { ++told; };

  EXPECT_EQ(detector.isSharing(), std::nullopt);
  // Asked again before the answer: still one reading.
  EXPECT_EQ(detector.isSharing(), std::nullopt);
  ASSERT_TRUE(testing::processEventsUntil([&] { return told > 0; }));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(detector.isSharing(), true);
  EXPECT_EQ(readsOnTheMainThread, 0);
}

// The second argument is the time limit. When the limit passes, onReading fires with false. The
// late true then fires onReading again and replaces it.
TEST(ScreenShareDetectorTest, aReadingStuckPastItsTimeLimitCountsAsNotShared) {
  std::promise<void> release;
  // Shared so that the copied source lambda can wait on it.
  std::shared_future<void> released = release.get_future().share();
  ScreenShareDetector detector({[released] {
                                  released.wait();
                                  return true;
                                },
                                {},
                                {}},
                               50);
  int told = 0;
  detector.onReading = [&] { ++told; };

  EXPECT_EQ(detector.isSharing(), std::nullopt);
  ASSERT_TRUE(testing::processEventsUntil([&] { return told == 1; }));
  EXPECT_EQ(detector.isSharing(), false);

  // The late answer still counts once it comes.
  release.set_value();
  ASSERT_TRUE(testing::processEventsUntil([&] { return told == 2; }));
  EXPECT_EQ(detector.isSharing(), true);
}

// Prints one line per second, with at least one line, and sleeps once after each line: 0 and -5
// give 1 line, and 3 gives 3 lines.
TEST(ScreenShareDetectorTest, printsOneLineASecond) {
  struct Case {
    int seconds;
    int lines;
  };
  const ScreenShareDetector detector({[] { return false; }, {}, [] { return std::vector<std::string>{}; }});
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{3, 3}}) {
    std::ostringstream out;
    int sleeps = 0;
    detector.printReadings(c.seconds, out, [&] { ++sleeps; });
    std::string expected;
    for (int i = 0; i < c.lines; ++i)
      expected += "sharing: no  mirroring: no  screen watcher: not available  capture request: none\n";
    EXPECT_EQ(out.str(), expected) << c.seconds;
    EXPECT_EQ(sleeps, c.lines) << c.seconds;
  }
}

class ScreenShareBusTest : public ::testing::Test {
protected:
  // Registration comes first, and the test is skipped when either private daemon failed to start.
  void SetUp() override {
    qDBusRegisterMetaType<LogindEntry>();
    qDBusRegisterMetaType<LogindEntries>();
    if (!systemBus.isRunning() || !sessionBus.isRunning())
      GTEST_SKIP() << "dbus-daemon is not available";
  }

  void serveLogind(LogindEntries entries) {
    ASSERT_TRUE(systemBus.serve(std::make_unique<FakeLogind>(std::move(entries)),
                                QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1")));
  }
  // Inhibitor paths are numbered from 1 under the session manager's path. The manager is served
  // first, and each inhibitor is added under the same service name at its own path.
  void serveGnomeSession(const QList<std::pair<QString, QString>>& inhibitors) {
    QList<QDBusObjectPath> paths;
    for (int i = 0; i < inhibitors.size(); ++i)
      paths.append(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor%1").arg(i + 1)));
    const QString service = QStringLiteral("org.gnome.SessionManager");
    ASSERT_TRUE(sessionBus.serve(std::make_unique<FakeSessionManager>(paths), service,
                                 QStringLiteral("/org/gnome/SessionManager")));
    for (int i = 0; i < inhibitors.size(); ++i)
      ASSERT_TRUE(sessionBus.serveAlso(std::make_unique<FakeGnomeInhibitor>(inhibitors[i].first, inhibitors[i].second),
                                       service, paths[i].path()));
  }

  testing::PrivateBus systemBus;
  testing::PrivateBus sessionBus;
};

// fromLogind returns a who and why pair for every entry, whatever its kind or mode. The detector's
// capture request is the logind reason "Screen Sharing".
TEST_F(ScreenShareBusTest, readsLogindAndGnomeInhibitors) {
  serveLogind({{"sleep", "Firefox", "Playing video", "block", 1000, 42},
               {"idle", "Meeting App", "Screen Sharing", "block", 1000, 43}});
  serveGnomeSession({{"org.example.Recorder", "Desktop capture running"}});

  QDBusConnection system = systemBus.connect();
  QDBusConnection session = sessionBus.connect();
  EXPECT_EQ(
      SessionInhibitors::fromLogind(system),
      (std::vector<SessionInhibitors::Inhibitor>{{"Firefox", "Playing video"}, {"Meeting App", "Screen Sharing"}}));
  EXPECT_EQ(SessionInhibitors::fromGnomeSession(session),
            (std::vector<SessionInhibitors::Inhibitor>{{"org.example.Recorder", "Desktop capture running"}}));

  ScreenShareDetector detector(ScreenShareDetector::desktopSources(system, session));
  EXPECT_EQ(detector.readings().captureRequest, "Screen Sharing");
}

// With nothing on the system bus, GNOME reasons alone supply the capture request.
TEST_F(ScreenShareBusTest, gnomeInhibitorsCountWithoutLogind) {
  serveGnomeSession({{"org.gnome.Shell", "Idle"}, {"us.zoom.Zoom", "Zoom ScreenShare"}});
  ScreenShareDetector detector(ScreenShareDetector::desktopSources(systemBus.connect(), sessionBus.connect()));
  EXPECT_EQ(detector.readings().captureRequest, "Zoom ScreenShare");
}

// An empty bus and a connection that never connected both give an empty list.
TEST_F(ScreenShareBusTest, noSessionServicesMeansNoCaptureRequest) {
  EXPECT_TRUE(SessionInhibitors::fromLogind(systemBus.connect()).empty());
  EXPECT_TRUE(SessionInhibitors::fromGnomeSession(sessionBus.connect()).empty());
  EXPECT_TRUE(SessionInhibitors::fromLogind(QDBusConnection(QStringLiteral("not connected"))).empty());
}

// The job behind "--check-sharing 0" on a display without mirroring and with no session
// services: one line, and it says nothing is shared.
TEST_F(ScreenShareBusTest, checkSharingInSessionPrintsOneHeadlessLine) {
  PONDREL_REQUIRE_SESSION();
  // An empty private system bus is paired with the real session bus.
  ScreenShareDetector detector(ScreenShareDetector::desktopSources(systemBus.connect(), QDBusConnection::sessionBus()));
  std::ostringstream out;
  detector.printReadings(0, out, [] {});
  EXPECT_EQ(out.str(), "sharing: no  mirroring: no  screen watcher: not available  capture request: none\n");
}

}  // namespace
}  // namespace pondrel

#include "ScreenShareDetectorTest.moc"
