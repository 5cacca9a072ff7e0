#pragma once

#include "app/media/MediaPausing.h"
#include "platform/system/BackgroundWork.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <chrono>

namespace pondrel {

/// Pauses every MPRIS media player on the session bus whose PlaybackStatus is "Playing".
/// The players are listed on the calling thread; the status reads and Pause calls run in the
/// background, one job after another in the order queued, so two joins in quick succession
/// never ask the players at the same time. Every error is ignored.
class MediaPauser final : public MediaPausing {
public:
  /// The prefix of every MPRIS player's bus name.
  static constexpr const char* playerPrefix = "org.mpris.MediaPlayer2.";

  MediaPauser();
  explicit MediaPauser(QDBusConnection bus);
  /// Waits a little for the queued jobs, so that a join just before quitting still pauses
  /// the players; a player that hangs is left behind rather than holding up the quit.
  ~MediaPauser() override;
  MediaPauser(const MediaPauser&) = delete;
  MediaPauser& operator=(const MediaPauser&) = delete;

  void pauseIfPlaying() override;

  /// The bus names of the running players, sorted; empty when the bus does not answer.
  QStringList runningPlayers() const;

  /// How many jobs were queued so far.
  int jobsQueued() const { return jobsQueued_; }
  /// Blocks until every queued job has run or `limit` has passed; false when one is left.
  bool waitForDone(std::chrono::milliseconds limit);

private:
  QDBusConnection bus_;
  BackgroundWork::SerialQueue queue_;
  int jobsQueued_ = 0;
};

}  // namespace pondrel
