#include "app/calendar/ICSSubscriptionStore.h"

#include <string>

namespace pondrel::ICSSubscriptionStore {

QCoro::Task<std::optional<Stored>> read(SecretVault& vault) {
  SecretVault::Answer answer = co_await vault.load(std::string(kService), std::string(kAccount));
  if (answer.failed())
    co_return std::nullopt;
  Stored stored;
  if (!answer.ok())
    co_return stored;
  auto list = json::parse(answer.secret);
  if (!list || !list->is_array()) {
    stored.whole = false;
    co_return stored;
  }
  // Element by element, so that one bad element does not hide the links beside it.
  for (const Json& element : *list) {
    ICSSubscription subscription;
    if (fromJson(element, subscription))
      stored.subscriptions.push_back(std::move(subscription));
    else
      stored.whole = false;
  }
  co_return stored;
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
