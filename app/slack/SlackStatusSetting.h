#pragma once

#include "core/base/Date.h"

namespace pondrel {

/// Setting the user's Slack status at a join (`SlackStatusService`).
class SlackStatusSetting {
public:
  virtual ~SlackStatusSetting() = default;
  virtual bool isOn() const = 0;
  /// Returns at once; failures are logged, never shown.
  virtual void setStatusOnJoin(Date endingAt) = 0;
};

}  // namespace pondrel
