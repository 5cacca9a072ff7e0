#pragma once

#include "app/calendar/ICSSubscription.h"
#include "platform/secrets/SecretVault.h"

#include <QCoroTask>

#include <optional>
#include <string_view>
#include <vector>

/// The list of subscribed calendar links: one keyring item, service
/// "com.pondrel.mac.subscriptions" and account "subscriptions", holding the list as a UTF-8
/// JSON array in the order the links were added. Feed addresses can carry private tokens, so
/// the list lives in the keyring; only changes the keyring has not kept yet wait outside it
/// (`UnsavedSubscriptionStore`).
namespace pondrel::ICSSubscriptionStore {

inline constexpr std::string_view kService = "com.pondrel.mac.subscriptions";
inline constexpr std::string_view kAccount = "subscriptions";

/// The stored list as far as it reads.
struct Stored {
  /// The elements that read, in their order; empty when there is no item.
  std::vector<ICSSubscription> subscriptions;
  /// False when some of the text did not read (not JSON, not a list, an element without a
  /// key): such a text must never be written over with what did read.
  bool whole = true;

  bool operator==(const Stored&) const = default;
};

/// The stored list. None when the keyring itself could not answer (locked, not running, too
/// slow), which is no reason to take the list for empty and later write over it.
QCoro::Task<std::optional<Stored>> read(SecretVault& vault);

/// Replaces the stored list; an empty list deletes the item. False when the keyring did not
/// keep it (or a title is not UTF-8, which cannot be written as JSON): the stored list then
/// stays as it was, and the caller keeps its own copy to save again.
QCoro::Task<bool> save(SecretVault& vault, std::vector<ICSSubscription> subscriptions);

}  // namespace pondrel::ICSSubscriptionStore
