#pragma once

#include "app/updates/UpdateFeed.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace pondrel {

class RequestCancellation;
struct TransferOutcome;

/// One look at the update feed: downloads it (at most 1 MiB, within 30 seconds) and compares
/// its newest release with this program's version. Nothing is ever downloaded beyond the
/// feed. Main thread.
class UpdateFeedCheck final : public QObject {
  Q_OBJECT
public:
  static constexpr qint64 kMaxFeedBytes = 1024 * 1024;
  /// A feed that has not answered by then never will as far as the user can tell.
  static constexpr std::chrono::milliseconds kTimeLimit{30000};

  struct Outcome {
    /// `noAnswer`: the feed did not answer within the time limit.
    enum class Kind { updateFound, noUpdate, failed, noAnswer };
    Kind kind = Kind::failed;
    /// The release found (updateFound only).
    std::optional<UpdateRelease> release;
    /// Why there is no update, or why the check failed: one sentence.
    std::string message;
    bool operator==(const Outcome&) const = default;
  };

  /// The time limit is a parameter for tests.
  UpdateFeedCheck(QNetworkAccessManager& network, QUrl feed, std::string appVersion,
                  std::chrono::milliseconds timeLimit = kTimeLimit, QObject* parent = nullptr);
  ~UpdateFeedCheck() override;

  /// Starts the download; `done` is called once, on the main thread, at the latest when the
  /// time limit is up, unless `abort()` comes first.
  void start(std::function<void(const Outcome&)> done);
  /// Stops a running check without calling `done`.
  void abort();
  bool isRunning() const { return running_ != nullptr; }

  /// The outcome of a feed's text for a program at `appVersion`.
  static Outcome judge(std::string_view feedText, std::string_view appVersion);

private:
  void finish(const TransferOutcome& reply);
  void giveUp();
  void report(const Outcome& outcome);

  QNetworkAccessManager& network_;
  QUrl feed_;
  std::string appVersion_;
  /// Stops the running check's transfer; none while no check runs.
  std::shared_ptr<RequestCancellation> running_;
  QTimer limit_;
  std::function<void(const Outcome&)> done_;
};

}  // namespace pondrel
