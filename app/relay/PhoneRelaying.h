#pragma once

#include "core/model/AttentionAlert.h"

#include <string>

namespace pondrel {

/// The phone relay (`PhoneRelay`), with the forwarding rule it applies to alerts.
class PhoneRelaying {
public:
  virtual ~PhoneRelaying() = default;
  /// Sends the alert to the phones when relaying is on and the forwarding rule allows it
  /// (`RelayPolicy`, with the user's idle time and the screen lock). Returns at once: the
  /// two are read away from the main thread, and the send follows once they are known.
  virtual void offerAlert(const AttentionAlert& alert) = 0;
  /// Seal and send when relaying is on; returns at once, failures are dropped.
  virtual void forwardResolve(const std::string& id) = 0;
};

}  // namespace pondrel
