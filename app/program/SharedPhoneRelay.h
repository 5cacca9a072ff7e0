#pragma once

#include "app/relay/PhoneRelay.h"
#include "app/relay/PhoneRelaying.h"

namespace pondrel {

/// The coordinator's handle on the one `PhoneRelay` that `ApplicationParts` keeps, which the
/// settings window's phone section draws its pairing code from as well.
class SharedPhoneRelay final : public PhoneRelaying {
public:
  explicit SharedPhoneRelay(PhoneRelay& relay) : relay_(relay) {}

  void offerAlert(const AttentionAlert& alert) override { relay_.offerAlert(alert); }
  void forwardResolve(const std::string& id) override { relay_.forwardResolve(id); }

private:
  PhoneRelay& relay_;
};

}  // namespace pondrel
