#include "app/calendar/ICSSubscriptionStore.h"

#include <string>

namespace pondrel::ICSSubscriptionStore {

std::optional<std::vector<ICSSubscription>> read(SecretVault& vault) {
  SecretVault::Answer answer = vault.load(kService, kAccount);
  if (answer.status == SecretVault::Status::failed)
    return std::nullopt;
  std::vector<ICSSubscription> subscriptions;
  if (!answer.ok())
    return subscriptions;
  auto stored = json::parse(answer.secret);
  if (!stored || !fromJson(*stored, subscriptions))
    return std::vector<ICSSubscription>();
  return subscriptions;
}

std::vector<ICSSubscription> load(SecretVault& vault) { return read(vault).value_or(std::vector<ICSSubscription>()); }

void save(SecretVault& vault, const std::vector<ICSSubscription>& subscriptions) {
  if (subscriptions.empty()) {
    vault.remove(kService, kAccount);
    return;
  }
  Json list = Json::array();
  for (const ICSSubscription& subscription : subscriptions)
    list.push_back(toJson(subscription));
  std::string text;
  try {
    text = list.dump();
  } catch (const Json::exception&) {
    // A text that is not UTF-8 cannot be written as JSON; the stored list stays as it was.
    return;
  }
  vault.save(kService, kAccount, text);
}

}  // namespace pondrel::ICSSubscriptionStore
