#include "app/calendar/ICSSubscriptionStore.h"

#include <string>

namespace pondrel::ICSSubscriptionStore {

QCoro::Task<std::optional<std::vector<ICSSubscription>>> read(SecretVault& vault) {
  SecretVault::Answer answer = co_await vault.load(std::string(kService), std::string(kAccount));
  if (answer.failed())
    co_return std::nullopt;
  std::vector<ICSSubscription> subscriptions;
  if (!answer.ok())
    co_return subscriptions;
  auto stored = json::parse(answer.secret);
  if (!stored || !fromJson(*stored, subscriptions))
    co_return std::vector<ICSSubscription>();
  co_return subscriptions;
}

QCoro::Task<bool> save(SecretVault& vault, std::vector<ICSSubscription> subscriptions) {
  if (subscriptions.empty()) {
    SecretVault::Answer removed = co_await vault.remove(std::string(kService), std::string(kAccount));
    co_return !removed.failed();
  }
  Json list = Json::array();
  for (const ICSSubscription& subscription : subscriptions)
    list.push_back(toJson(subscription));
  std::string text;
  try {
    text = list.dump();
  } catch (const Json::exception&) {
    // A text that is not UTF-8 cannot be written as JSON; the stored list stays as it was.
    co_return false;
  }
  SecretVault::Answer saved = co_await vault.save(std::string(kService), std::string(kAccount), std::move(text));
  co_return saved.ok();
}

}  // namespace pondrel::ICSSubscriptionStore
