#pragma once

#include "app/automation/AutomationHost.h"
#include "app/coordinator/AppCoordinator.h"

#include <functional>

namespace pondrel {

/// The running coordinator as the automation entry points see it.
class CoordinatorAutomationHost final : public AutomationHost {
public:
  /// `now` is the clock the coordinator runs on.
  CoordinatorAutomationHost(AppCoordinator& coordinator, std::function<Date()> now)
      : coordinator_(coordinator), now_(std::move(now)) {}

  Outcome runLink(const Url& link) override;
  std::optional<Date> pausedUntil() const override { return coordinator_.pausedUntil(); }
  bool linksEnabled() const override { return coordinator_.store().settings().linksEnabled; }
  std::vector<MeetingEvent> upcoming() const override { return coordinator_.upcoming(); }
  Date now() const override { return now_(); }

private:
  AppCoordinator& coordinator_;
  std::function<Date()> now_;
};

}  // namespace pondrel
