/*
 * Runs MediaPauser against fake MPRIS players served on a private D-Bus daemon. Each FakePlayer
 * reports a playback status; when Pause is called it records its short name in a shared log and
 * switches itself to Paused. The tests check several things: listing finds every name under the
 * player prefix, pausing reaches only the players that are playing, a player that does not answer
 * does not block the rest, and a job queued just before the pauser is destroyed still completes.
 * Nothing is queued when there are no players or no connection.
 */
#include "app/media/MediaPauser.h"

#include "support/app/PrivateBus.h"
#include "support/app/ServiceLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace pondrel {
namespace {

// Only catches a hang: the jobs take milliseconds against the fake players.
constexpr std::chrono::seconds kHang{20};

/// Where the fake players note the Pause calls they receive.
using PauseLog = testing::ServiceLog<QString>;

// The interface class info and the PlaybackStatus property make Qt export it as a player object.
// Pause changes the status, so a second pass finds it paused.
class FakePlayer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
public:
  FakePlayer(QString name, QString status, PauseLog& log)
      : name_(std::move(name)), status_(std::move(status)), log_(log) {}
  QString playbackStatus() const { return status_; }

public Q_SLOTS:
  void Pause() {
    log_.add(name_);
    status_ = QStringLiteral("Paused");
  }

private:
  QString name_;
  QString status_;
  PauseLog& log_;
};

class MediaPauserTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!bus.isRunning())
      GTEST_SKIP() << "dbus-daemon is not available";
  }

  void servePlayer(const QString& shortName, const QString& status) {
    QString name = QStringLiteral("org.mpris.MediaPlayer2.") + shortName;
    // The object is served at the standard player path under the prefixed name; the log is shared
    // by all players.
    ASSERT_TRUE(bus.serve(std::make_unique<FakePlayer>(shortName, status, log), name,
                          QStringLiteral("/org/mpris/MediaPlayer2")));
  }

  testing::PrivateBus bus;
  PauseLog log;
};

TEST_F(MediaPauserTest, onlyThePlayingPlayersArePaused) {
  servePlayer(QStringLiteral("spotify"), QStringLiteral("Playing"));
  servePlayer(QStringLiteral("rhythmbox"), QStringLiteral("Paused"));
  servePlayer(QStringLiteral("vlc"), QStringLiteral("Stopped"));
  servePlayer(QStringLiteral("chromium.instance42"), QStringLiteral("Playing"));
  ASSERT_TRUE(bus.serve(std::make_unique<QObject>(), QStringLiteral("org.example.NotAPlayer"), QStringLiteral("/")));

  MediaPauser pauser(bus.connect());
  // Every name under the player prefix is listed in name order, whatever its status; the
  // non-player name is left out.
  EXPECT_EQ(pauser.runningPlayers(),
            (QStringList{"org.mpris.MediaPlayer2.chromium.instance42", "org.mpris.MediaPlayer2.rhythmbox",
                         "org.mpris.MediaPlayer2.spotify", "org.mpris.MediaPlayer2.vlc"}));
  pauser.pauseIfPlaying();
  ASSERT_TRUE(pauser.waitForDone(kHang));
  // Only the two players reporting Playing received Pause.
  EXPECT_EQ(log.all(), (std::vector<QString>{"chromium.instance42", "spotify"}));

  // Already paused now: a second join asks again and pauses nothing more.
  pauser.pauseIfPlaying();
  ASSERT_TRUE(pauser.waitForDone(kHang));
  EXPECT_EQ(log.all().size(), 2u);
  // Both calls found players and queued a job, even though the second paused nothing.
  EXPECT_EQ(pauser.jobsQueued(), 2);
}

TEST_F(MediaPauserTest, aBrokenPlayerDoesNotStopTheOthers) {
  // Owns a player name but answers nothing at the player's path.
  ASSERT_TRUE(
      bus.serve(std::make_unique<QObject>(), QStringLiteral("org.mpris.MediaPlayer2.aaa"), QStringLiteral("/")));
  // The broken player sorts first, so the working player is reached only after the failed one.
  servePlayer(QStringLiteral("zzz"), QStringLiteral("Playing"));
  MediaPauser pauser(bus.connect());
  pauser.pauseIfPlaying();
  ASSERT_TRUE(pauser.waitForDone(kHang));
  EXPECT_EQ(log.all(), (std::vector<QString>{"zzz"}));
}

TEST_F(MediaPauserTest, aPauseQueuedJustBeforeQuittingStillReachesThePlayers) {
  servePlayer(QStringLiteral("spotify"), QStringLiteral("Playing"));
  {
    MediaPauser pauser(bus.connect());
    pauser.pauseIfPlaying();
  }
  // No waitForDone is called, yet the log holds the pause once the block ends, so destroying the
  // pauser lets its queued job finish.
  EXPECT_EQ(log.all(), (std::vector<QString>{"spotify"}));
}

TEST_F(MediaPauserTest, withoutPlayersNothingIsQueued) {
  ASSERT_TRUE(bus.serve(std::make_unique<QObject>(), QStringLiteral("org.example.NotAPlayer"), QStringLiteral("/")));
  MediaPauser pauser(bus.connect());
  pauser.pauseIfPlaying();
  EXPECT_EQ(pauser.jobsQueued(), 0);

  // A connection looked up by a name that was never opened is not connected; no players are found
  // and nothing is queued.
  MediaPauser offline(QDBusConnection(QStringLiteral("not connected")));
  offline.pauseIfPlaying();
  EXPECT_EQ(offline.jobsQueued(), 0);
}

}  // namespace
}  // namespace pondrel

#include "MediaPauserTest.moc"
