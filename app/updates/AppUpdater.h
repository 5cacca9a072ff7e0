#pragma once

#include "app/updates/UpdateController.h"
#include "app/updates/UpdateFeedSettings.h"
#include "core/base/Date.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace pondrel {

class Defaults;
class Notifications;

/// Starts the updater at launch when the build has an update feed, and checks the feed in
/// the background when the menu panel opens and the last check is an hour old. A newer
/// release is told once per version: a background check that finds it posts a desktop
/// notice, and the General tab shows it from then on. Main thread.
class AppUpdater final : public QObject {
  Q_OBJECT
public:
  static constexpr double kCheckIntervalSeconds = 3600;
  /// The defaults key of the last version the user was told of.
  static constexpr const char* toldVersionKey = "updateToldVersion";

  /// Whether the panel's opening starts a background check: automatic checks on, no check
  /// running, and no check yet or the last one at least an hour before `now`.
  static bool isBackgroundCheckDue(bool automaticChecks, bool checking, std::optional<Date> lastCheck, Date now);

  /// The application's one updater, with the build's feed, the system clock, the user's
  /// defaults and the desktop's notifications.
  static AppUpdater& shared();

  /// The references must outlive the updater; the feed's time limit is a parameter for tests.
  AppUpdater(UpdateFeedSettings settings, QNetworkAccessManager& network, std::function<Date()> clock,
             Defaults& defaults, Notifications& notifications,
             std::chrono::milliseconds feedTimeLimit = UpdateFeedCheck::kTimeLimit, QObject* parent = nullptr);
  ~AppUpdater() override;

  bool isConfigured() const { return settings_.isConfigured(); }

  /// Makes the controller once; nothing when the build has no feed or its address is unusable.
  void start();
  /// The updater, once `start()` made it.
  UpdateController* controller() const { return controller_.get(); }

  /// Called each time the menu panel opens.
  void checkInBackgroundIfDue();

  /// "Pondrel 1.4.2 is available." while the last successful check found a newer release;
  /// empty otherwise.
  std::string news() const;

Q_SIGNALS:
  /// `controller()` changed, or a check ended.
  void changed();

private:
  void checkFinished();

  UpdateFeedSettings settings_;
  QNetworkAccessManager& network_;
  std::function<Date()> clock_;
  Defaults& defaults_;
  Notifications& notifications_;
  std::chrono::milliseconds feedTimeLimit_;
  std::unique_ptr<UpdateController> controller_;
  /// The running check was started by the panel's opening, not by the user.
  bool backgroundCheck_ = false;
};

}  // namespace pondrel
