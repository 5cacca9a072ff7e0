#pragma once

#include "app/updates/UpdateController.h"
#include "app/updates/UpdateFeedSettings.h"
#include "core/base/Date.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace pondrel {

/// Starts the updater at launch when the build has an update feed, and checks the feed in
/// the background when the menu panel opens and the last check is an hour old. Main thread.
class AppUpdater final : public QObject {
  Q_OBJECT
public:
  static constexpr double kCheckIntervalSeconds = 3600;

  /// Whether the panel's opening starts a background check: automatic checks on, no check
  /// running, and no check yet or the last one at least an hour before `now`.
  static bool isBackgroundCheckDue(bool automaticChecks, bool checking, std::optional<Date> lastCheck, Date now);

  /// The application's one updater, with the build's feed and the system clock.
  static AppUpdater& shared();

  AppUpdater(UpdateFeedSettings settings, QNetworkAccessManager& network, std::function<Date()> clock,
             QObject* parent = nullptr);
  ~AppUpdater() override;

  bool isConfigured() const { return settings_.isConfigured(); }

  /// Makes the controller once; nothing when the build has no feed or its address is unusable.
  void start();
  /// The updater, once `start()` made it.
  UpdateController* controller() const { return controller_.get(); }

  /// Called each time the menu panel opens.
  void checkInBackgroundIfDue();

Q_SIGNALS:
  /// `controller()` changed.
  void changed();

private:
  UpdateFeedSettings settings_;
  QNetworkAccessManager& network_;
  std::function<Date()> clock_;
  std::unique_ptr<UpdateController> controller_;
};

}  // namespace pondrel
