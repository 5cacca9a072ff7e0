#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pondrel {

/// Turns the signals that end a desktop program (SIGTERM at logout or from the service manager,
/// SIGHUP, SIGINT) into a call on the main thread, so the run ends as a Quit does and writes
/// what still waits for its save. Without it such a signal ends the process at once.
///
/// The handler only writes a byte into a pipe; the call runs at the next turn of the event
/// loop. A second signal while the first is handled ends the process as usual, so a run that
/// hangs can still be stopped. One instance per process.
class QuitSignals : public QObject {
public:
  explicit QuitSignals(std::function<void()> quit);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  /// Whether the handlers are in place (a pipe could be made).
  bool isWatching() const { return notifier_ != nullptr; }

private:
  void received();

  std::function<void()> quit_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pondrel
