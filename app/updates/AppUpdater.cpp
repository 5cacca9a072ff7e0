#include "app/updates/AppUpdater.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QUrl>

namespace pondrel {

bool AppUpdater::isBackgroundCheckDue(bool automaticChecks, bool checking, std::optional<Date> lastCheck, Date now) {
  if (!automaticChecks || checking)
    return false;
  return !lastCheck || !(now - *lastCheck < kCheckIntervalSeconds);
}

AppUpdater& AppUpdater::shared() {
  // Kept until the process ends: Qt objects must not be destroyed after the application.
  static auto* network = new QNetworkAccessManager;
  static auto* updater = new AppUpdater(UpdateFeedSettings::fromBuild(), *network, [] {
    return Date::fromUnix(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
  });
  return *updater;
}

AppUpdater::AppUpdater(UpdateFeedSettings settings, QNetworkAccessManager& network, std::function<Date()> clock,
                       QObject* parent)
    : QObject(parent), settings_(std::move(settings)), network_(network), clock_(std::move(clock)) {}

AppUpdater::~AppUpdater() = default;

void AppUpdater::start() {
  if (!isConfigured() || controller_)
    return;
  std::optional<QUrl> feed = settings_.feedURL();
  if (!feed)
    return;
  controller_ = std::make_unique<UpdateController>(network_, *feed, settings_.appVersion, clock_);
  Q_EMIT changed();
}

void AppUpdater::checkInBackgroundIfDue() {
  if (!controller_)
    return;
  if (isBackgroundCheckDue(controller_->automaticallyChecks(), controller_->isChecking(), controller_->lastCheckDate(),
                           clock_()))
    controller_->checkInBackground();
}

}  // namespace pondrel
