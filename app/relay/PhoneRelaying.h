#pragma once

#include "core/model/AttentionAlert.h"

#include <string>

namespace pondrel {

/// The phone relay (`PhoneRelay`), with the forwarding rule it applies to alerts.
class PhoneRelaying {
public:
  virtual ~PhoneRelaying() = default;
  /// Whether an alert should go to the phones now (`RelayPolicy`, with the user's idle time
  /// and the screen lock read at the call).
  virtual bool shouldForward(const AttentionAlert& alert) = 0;
  /// Seal and send when relaying is on; returns at once, failures are dropped.
  virtual void forwardAlert(const AttentionAlert& alert) = 0;
  virtual void forwardResolve(const std::string& id) = 0;
};

}  // namespace pondrel
