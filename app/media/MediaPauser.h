#pragma once

#include "app/media/MediaPausing.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <memory>

class QThreadPool;

namespace pondrel {

/// Pauses every MPRIS media player on the session bus whose PlaybackStatus is "Playing".
/// The players are listed on the calling thread; the status reads and Pause calls run on one
/// worker thread, one job after another in the order queued, so two joins in quick
/// succession never ask the players at the same time. Every error is ignored.
class MediaPauser final : public MediaPausing {
public:
  /// The prefix of every MPRIS player's bus name.
  static constexpr const char* playerPrefix = "org.mpris.MediaPlayer2.";

  MediaPauser();
  explicit MediaPauser(QDBusConnection bus);
  /// Waits for the queued jobs.
  ~MediaPauser() override;
  MediaPauser(const MediaPauser&) = delete;
  MediaPauser& operator=(const MediaPauser&) = delete;

  void pauseIfPlaying() override;

  /// The bus names of the running players, sorted; empty when the bus does not answer.
  QStringList runningPlayers() const;

  /// How many jobs were handed to the worker thread so far.
  int jobsQueued() const { return jobsQueued_; }
  /// Blocks until every queued job has run.
  void waitForDone();

private:
  QDBusConnection bus_;
  std::unique_ptr<QThreadPool> queue_;
  int jobsQueued_ = 0;
};

}  // namespace pondrel
