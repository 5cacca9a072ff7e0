/*
 * Wires one `UpdateController` to the build's feed settings and drives it. `start` creates the
 * controller once. `checkInBackgroundIfDue` starts a check when the panel opens and the interval
 * has passed. `checkFinished` re-emits `changed` and records each newly found version in the
 * defaults. The `backgroundCheck_` flag is set just before a check the panel started and is
 * cleared when that check ends; it decides whether a desktop notice is posted.
 */
#include "app/updates/AppUpdater.h"

#include "app/localization/L10n.h"
#include "platform/desktop/FreedesktopNotifications.h"
#include "platform/system/QSettingsDefaults.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QUrl>

#include <utility>

namespace pondrel {

bool AppUpdater::isBackgroundCheckDue(bool automaticChecks, bool checking, std::optional<Date> lastCheck, Date now) {
  if (!automaticChecks || checking)
    return false;
  // Last check at 10:00 and now 10:59:59: the difference of 3599 is below 3600, so no check. At
  // 11:00 the check is due.
  return !lastCheck || !(now - *lastCheck < kCheckIntervalSeconds);
}

AppUpdater& AppUpdater::shared() {
  // Kept until the process ends: Qt objects must not be destroyed after the application.
  static auto* network = new QNetworkAccessManager;
  // The same file as every other store of the user's defaults; QSettings keeps the two in step.
  static auto* defaults = new QSettingsDefaults;
  static auto* notifications = new FreedesktopNotifications;
  // Whole milliseconds since the epoch become fractional seconds for `Date`.
  static auto* updater = new AppUpdater(
      UpdateFeedSettings::fromBuild(), *network,
      [] { return Date::fromUnix(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0); }, *defaults, *notifications);
  return *updater;
}

AppUpdater::AppUpdater(UpdateFeedSettings settings, QNetworkAccessManager& network, std::function<Date()> clock,
                       Defaults& defaults, Notifications& notifications, std::chrono::milliseconds feedTimeLimit,
                       QObject* parent)
    : QObject(parent), settings_(std::move(settings)), network_(network), clock_(std::move(clock)), defaults_(defaults),
      notifications_(notifications), feedTimeLimit_(feedTimeLimit) {}

AppUpdater::~AppUpdater() = default;

void AppUpdater::start() {
  // A second `start`, or a call on a build without a feed, returns before a second controller or a
  // second connection can exist.
  if (!isConfigured() || controller_)
    return;
  std::optional<QUrl> feed = settings_.feedURL();
  if (!feed)
    return;
  controller_ =
      std::make_unique<UpdateController>(network_, *feed, settings_.appVersion, clock_, defaults_, feedTimeLimit_);
  // Connected before `changed` is emitted, so a listener that reacts by using `controller()`
  // cannot miss the end of a check.
  connect(controller_.get(), &UpdateController::checkFinished, this, &AppUpdater::checkFinished);
  Q_EMIT changed();
}

void AppUpdater::checkInBackgroundIfDue() {
  if (!controller_)
    return;
  if (!isBackgroundCheckDue(controller_->automaticallyChecks(), controller_->isChecking(), controller_->lastCheckDate(),
                            clock_()))
    return;
  // Only set when a check really starts: a running check already made `isBackgroundCheckDue` false
  // above.
  backgroundCheck_ = true;
  controller_->checkInBackground();
}

std::string AppUpdater::news() const {
  std::optional<UpdateRelease> release = controller_ ? controller_->availableUpdate() : std::nullopt;
  // `availableUpdate` survives failed checks, so the news stays shown after a later network
  // failure.
  return release ? L10n::format("Pondrel %@ is available.", {release->version}) : std::string();
}

void AppUpdater::checkFinished() {
  // Reads and clears the flag in one step, so a check that ends later and was not started by the
  // panel finds it false.
  bool background = std::exchange(backgroundCheck_, false);
  Q_EMIT changed();
  std::optional<UpdateRelease> release = controller_->availableUpdate();
  // A failed check leaves the earlier release in place. Its version is already stored, so it
  // returns here without telling the user again.
  if (!release || defaults_.text(toldVersionKey) == release->version)
    return;
  // A release the user found with the button is known to them already: only remembered.
  defaults_.setText(toldVersionKey, release->version);
  if (background)
    notifications_.post(L10n::format("Pondrel %@ is available", {release->version}),
                        L10n::text("Update Pondrel the way you installed it."));
}

}  // namespace pondrel
