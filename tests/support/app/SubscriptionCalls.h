#pragma once

#include "app/calendar/ICSSubscriptionStore.h"

#include <QCoroTask>

// The calendar-link store's calls run to their answer, for checks and set-ups.
namespace pondrel::testing {

inline std::optional<std::vector<ICSSubscription>> readLinks(SecretVault& vault) {
  return QCoro::waitFor(ICSSubscriptionStore::read(vault));
}

/// The stored list, with a keyring failure taken as empty.
inline std::vector<ICSSubscription> storedLinks(SecretVault& vault) {
  return readLinks(vault).value_or(std::vector<ICSSubscription>());
}

inline bool saveLinks(SecretVault& vault, std::vector<ICSSubscription> subscriptions) {
  return QCoro::waitFor(ICSSubscriptionStore::save(vault, std::move(subscriptions)));
}

}  // namespace pondrel::testing
