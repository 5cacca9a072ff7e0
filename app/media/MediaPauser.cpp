#include "app/media/MediaPauser.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <condition_variable>
#include <mutex>

namespace pondrel {

namespace {

// A player that hangs must not hold up the ones after it for long.
constexpr int kCallTimeoutMs = 1000;
// More players than anyone runs; a bus listing more is not followed further.
constexpr int kMaxPlayers = 32;
// Long enough for a pause queued just before quitting to reach players that answer, short
// enough that one that never answers does not keep the program from ending.
constexpr std::chrono::milliseconds kQuitWait{2000};

const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

bool isPlaying(const QDBusConnection& bus, const QString& player) {
  QDBusMessage get = QDBusMessage::createMethodCall(
      player, kPlayerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kPlayerInterface << QStringLiteral("PlaybackStatus");
  QDBusMessage reply = bus.call(get, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return false;
  QVariant status = reply.arguments().constFirst().value<QDBusVariant>().variant();
  return status.metaType() == QMetaType::fromType<QString>() && status.toString() == QLatin1String("Playing");
}

void pause(const QDBusConnection& bus, const QString& player) {
  QDBusMessage call = QDBusMessage::createMethodCall(player, kPlayerPath, kPlayerInterface, QStringLiteral("Pause"));
  bus.call(call, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

struct MediaPauser::Unfinished {
  std::mutex mutex;
  std::condition_variable finished;
  int count = 0;
};

MediaPauser::MediaPauser() : MediaPauser(QDBusConnection::sessionBus()) {}

MediaPauser::MediaPauser(QDBusConnection bus) : bus_(std::move(bus)), unfinished_(std::make_shared<Unfinished>()) {}

MediaPauser::~MediaPauser() { waitForDone(kQuitWait); }

QStringList MediaPauser::runningPlayers() const {
  if (!bus_.isConnected())
    return {};
  QDBusMessage list =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
  QDBusMessage reply = bus_.call(list, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("as"))
    return {};
  QStringList players;
  for (const QString& name : reply.arguments().constFirst().toStringList())
    if (name.startsWith(QLatin1String(playerPrefix)))
      players.append(name);
  players.sort();
  if (players.size() > kMaxPlayers)
    players.erase(players.begin() + kMaxPlayers, players.end());
  return players;
}

void MediaPauser::pauseIfPlaying() {
  QStringList players = runningPlayers();
  if (players.isEmpty())
    return;
  ++jobsQueued_;
  {
    std::lock_guard lock(unfinished_->mutex);
    ++unfinished_->count;
  }
  queue_.add([bus = bus_, players = std::move(players), unfinished = unfinished_] {
    for (const QString& player : players)
      if (isPlaying(bus, player))
        pause(bus, player);
    std::lock_guard lock(unfinished->mutex);
    --unfinished->count;
    unfinished->finished.notify_all();
  });
}

bool MediaPauser::waitForDone(std::chrono::milliseconds limit) {
  std::unique_lock lock(unfinished_->mutex);
  return unfinished_->finished.wait_for(lock, limit, [this] { return unfinished_->count == 0; });
}

}  // namespace pondrel
