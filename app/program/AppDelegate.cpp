/*
 * Delays building the coordinator until launching finishes, queuing any links that arrive before
 * that and running them in one batch afterwards. Once the coordinator exists, each open request
 * first offers its links to the parts and runs the rest. A set coordinator_ marks launching as
 * done, which also makes reopen requests act.
 */
#include "app/program/AppDelegate.h"

#include <algorithm>
#include <utility>

namespace pondrel {

AppDelegate::AppDelegate(std::unique_ptr<LaunchParts> parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
  // A second call does nothing, because the coordinator already exists.
  if (coordinator_)
    return;
  // The takeover is made first because makeServices takes ownership of it.
  std::unique_ptr<TakeoverPresenting> takeover = parts_->makeTakeover();
  store_ = parts_->makeSettingsStore();
  accounts_ = parts_->makeAccountStore();
  CoordinatorServices services = parts_->makeServices(std::move(takeover), *store_, *accounts_);
  coordinator_ = std::make_unique<AppCoordinator>(*store_, *accounts_, std::move(services));
  coordinator_->start();
  parts_->publish(*coordinator_);
  parts_->startUpdater();

  // std::exchange empties earlyLinks_ as it hands them over; these early links are not offered to
  // takeLink.
  coordinator_->runLinks(std::exchange(earlyLinks_, {}));
}

void AppDelegate::open(const std::vector<Url>& links) {
  // Example: 25 links give kept = 10, and the other 15 are dropped.
  const auto kept = static_cast<std::ptrdiff_t>(std::min(links.size(), kLinksPerRequest));
  if (!coordinator_) {
    // Early links are stored as they are; filtering through takeLink happens only after launching.
    earlyLinks_.insert(earlyLinks_.end(), links.begin(), links.begin() + kept);
    return;
  }
  std::vector<Url> batch;
  for (auto link = links.begin(); link != links.begin() + kept; ++link)
    if (!parts_->takeLink(*link))
      batch.push_back(*link);
  // Runs even when the parts took every link, passing an empty batch.
  coordinator_->runLinks(batch);
}

bool AppDelegate::applicationShouldHandleReopen() {
  if (coordinator_)
    coordinator_->reopen();
  // Returns false whether or not a coordinator exists.
  return false;
}

}  // namespace pondrel
