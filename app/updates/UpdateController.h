#pragma once

#include "app/updates/UpdateFeed.h"
#include "app/updates/UpdateFeedCheck.h"
#include "core/base/Date.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace pondrel {

/// The running application's updater. The package manager installs updates, so the updater
/// only looks at the feed and remembers the newest release it offers; it never downloads or
/// installs anything. Main thread.
class UpdateController final : public QObject {
  Q_OBJECT
public:
  UpdateController(QNetworkAccessManager& network, QUrl feed, std::string appVersion, std::function<Date()> clock,
                   QObject* parent = nullptr);
  ~UpdateController() override;

  /// Whether the panel's opening may start a check; on by default.
  bool automaticallyChecks() const { return automaticallyChecks_; }
  void setAutomaticallyChecks(bool on);

  bool isChecking() const { return check_->isRunning(); }
  /// When the last check ended, whatever its outcome; none before the first.
  std::optional<Date> lastCheckDate() const { return lastCheckDate_; }
  /// The newest release the last successful check found newer than this program.
  std::optional<UpdateRelease> availableUpdate() const { return availableUpdate_; }
  /// Why the last check found no update, or why it failed: one sentence; empty before the
  /// first check and after one that found an update.
  const std::string& lastMessage() const { return lastMessage_; }

  /// Starts a check without any user interface; nothing when one is running.
  void checkInBackground();

Q_SIGNALS:
  /// A check ended; `availableUpdate()` tells what it found.
  void checkFinished();

private:
  std::function<Date()> clock_;
  std::unique_ptr<UpdateFeedCheck> check_;
  bool automaticallyChecks_ = true;
  std::optional<Date> lastCheckDate_;
  std::optional<UpdateRelease> availableUpdate_;
  std::string lastMessage_;
};

}  // namespace pondrel
