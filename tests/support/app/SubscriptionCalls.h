#pragma once

#include "app/calendar/ICSSubscriptionStore.h"

#include <QCoroTask>

// The calendar-link store's calls run to their answer, for checks and set-ups.
namespace pondrel::testing {

inline std::optional<ICSSubscriptionStore::Stored> readLinks(SecretVault& vault) {
  return QCoro::waitFor(ICSSubscriptionStore::read(vault));
}

/// The stored links that read, with a keyring failure taken as empty.
inline std::vector<ICSSubscription> storedLinks(SecretVault& vault) {
  return readLinks(vault).value_or(ICSSubscriptionStore::Stored()).subscriptions;
}

inline bool saveLinks(SecretVault& vault, std::vector<ICSSubscription> subscriptions) {
  return QCoro::waitFor(ICSSubscriptionStore::save(vault, std::move(subscriptions)));
}

}  // namespace pondrel::testing
