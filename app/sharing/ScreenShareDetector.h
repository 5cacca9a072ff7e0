#pragma once

#include "app/sharing/ScreenShareDetecting.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// Tells screen sharing from three signals: mirrored displays (XRandR), a screen-watcher
/// query (the desktop offers none, so it reads as not available), and a session inhibitor
/// whose holder or reason names a screen capture (logind, and the GNOME session manager
/// where there is one).
class ScreenShareDetector final : public ScreenShareDetecting {
public:
  /// Lower-case fragments that mark an inhibitor as a screen capture, in the order tried.
  static constexpr std::array<std::string_view, 5> captureWords = {"desktop capture", "screen capture", "screen shar",
                                                                   "sharing screen", "screenshare"};

  /// The first name that contains one of `captureWords` ignoring letter case, as it stood.
  static std::optional<std::string> captureName(const std::vector<std::string>& names);

  /// One reading of the three signals.
  struct Readings {
    bool mirroring = false;
    /// None when there is no screen-watcher query to ask.
    std::optional<bool> screenWatcher;
    std::optional<std::string> captureRequest;

    bool sharing() const { return mirroring || screenWatcher.value_or(false) || captureRequest.has_value(); }
    /// "sharing: no  mirroring: no  screen watcher: not available  capture request: none".
    std::string line() const;
    bool operator==(const Readings&) const = default;
  };

  /// Where the readings come from.
  struct Sources {
    std::function<bool()> mirroring;
    /// Absent when there is no screen-watcher query.
    std::function<bool()> screenWatcher;
    /// The names of the inhibitors to search, holder before reason, in the order reported.
    std::function<std::vector<std::string>()> inhibitorNames;
  };

  /// The display of $DISPLAY and the inhibitors of the given buses.
  static Sources desktopSources(QDBusConnection systemBus, QDBusConnection sessionBus);

  /// A reading decides for this long after it was taken.
  static constexpr int kFreshMilliseconds = 1000;
  /// A reading that takes longer than this counts as "not shared", as a source that does
  /// not answer always has.
  static constexpr int kDefaultTimeLimitMilliseconds = 3000;

  /// Reads the desktop: $DISPLAY, the system bus and the session bus.
  ScreenShareDetector();
  /// `sources` are read on a worker thread and must touch nothing the main thread owns.
  explicit ScreenShareDetector(Sources sources, int timeLimitMilliseconds = kDefaultTimeLimitMilliseconds);

  /// Takes all three readings, always, on the calling thread: for the command-line job.
  Readings readings() const;
  /// See `ScreenShareDetecting`. At most one reading runs at a time; while one is stuck past
  /// its time limit the answer is "not shared" at once.
  std::optional<bool> isSharing() override;

  /// Writes one reading line a second, `seconds` times (at least once), flushing each line
  /// and sleeping a second after each, also the last. The work of "--check-sharing".
  void printReadings(int seconds, std::ostream& out, const std::function<void()>& sleepASecond) const;
  void printReadings(int seconds) const;

private:
  void startReading();
  void take(bool sharing);
  /// A reading still running after its time limit ran out.
  bool stuck() const { return reading_ && !timeLimit_.isActive(); }

  Sources sources_;
  std::optional<bool> latest_;
  QElapsedTimer sinceLatest_;
  bool reading_ = false;
  QTimer timeLimit_;
  /// Holds the readings' completions: they do nothing once the detector is gone.
  QObject context_;
};

}  // namespace pondrel
