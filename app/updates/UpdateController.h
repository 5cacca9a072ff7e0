#pragma once

#include "app/updates/UpdateFeed.h"
#include "app/updates/UpdateFeedCheck.h"
#include "core/base/Date.h"
#include "platform/system/Defaults.h"

#include <QObject>
#include <QUrl>

#include <chrono>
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
  /// The defaults key of the automatic-check switch, "true" or "false"; absent means on.
  static constexpr const char* automaticChecksKey = "automaticUpdateChecksEnabled";

  /// `defaults` holds the automatic-check switch and must outlive the controller; the feed's
  /// time limit is a parameter for tests.
  UpdateController(QNetworkAccessManager& network, QUrl feed, std::string appVersion, std::function<Date()> clock,
                   Defaults& defaults, std::chrono::milliseconds feedTimeLimit = UpdateFeedCheck::kTimeLimit,
                   QObject* parent = nullptr);
  ~UpdateController() override;

  /// Whether the panel's opening may start a check, as stored; on until the user turns it off.
  bool automaticallyChecks() const;
  /// Stores the switch at once, so the next run keeps it.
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
  Defaults& defaults_;
  std::unique_ptr<UpdateFeedCheck> check_;
  std::optional<Date> lastCheckDate_;
  std::optional<UpdateRelease> availableUpdate_;
  std::string lastMessage_;
};

}  // namespace pondrel
