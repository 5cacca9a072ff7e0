#include "app/media/MediaPauser.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <future>
#include <memory>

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

MediaPauser::MediaPauser() : MediaPauser(QDBusConnection::sessionBus()) {}

MediaPauser::MediaPauser(QDBusConnection bus) : bus_(std::move(bus)) {}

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
  queue_.add([bus = bus_, players = std::move(players)] {
    for (const QString& player : players)
      if (isPlaying(bus, player))
        pause(bus, player);
  });
}

bool MediaPauser::waitForDone(std::chrono::milliseconds limit) {
  if (jobsQueued_ == 0)
    return true;
  // The queue runs one job at a time in the order queued, so once this last one has run,
  // every job before it has finished.
  auto lastRan = std::make_shared<std::promise<void>>();
  std::future<void> ran = lastRan->get_future();
  queue_.add([lastRan] { lastRan->set_value(); });
  return ran.wait_for(limit) == std::future_status::ready;
}

}  // namespace pondrel
