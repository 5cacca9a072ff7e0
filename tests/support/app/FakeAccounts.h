#pragma once

#include "app/accounts/AccountManaging.h"
#include "platform/tasks/SharedOutcome.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pondrel::testing {

/// Connected calendar accounts the test lists. A token is the one `tokens` holds for the
/// account, else `tokenFailure` when set, else "token-" and the account's id. A sign-in waits
/// until the test finishes `pending`.
class FakeAccounts final : public AccountManaging {
public:
  using ConnectOutcome = AccountResult<ConnectedAccount>;

  /// Accounts whose tokens cannot be had, so that a sync shows only as token requests.
  static FakeAccounts offline() {
    FakeAccounts accounts;
    accounts.tokenFailure = AccountError::network("offline");
    return accounts;
  }

  std::vector<ConnectedAccount> accounts() const override { return connected; }
  std::set<std::string> accountsNeedingSignIn() const override { return needingSignIn; }
  std::set<std::string> accountsNotSaved() const override { return notSaved; }
  QCoro::Task<AccountResult<std::string>> accessToken(ConnectedAccount account) override {
    ++tokenRequests;
    if (auto found = tokens.find(account.id); found != tokens.end())
      co_return found->second;
    if (tokenFailure)
      co_return *tokenFailure;
    co_return "token-" + account.id;
  }
  QCoro::Task<ConnectOutcome> connect(AccountKind) override {
    ++connects;
    auto outcome = pending = SharedOutcome<ConnectOutcome>::make();
    ConnectOutcome value = co_await outcome->wait();
    if (throwOnFinish)
      throw std::runtime_error("the sign-in broke");
    co_return value;
  }
  void remove(const ConnectedAccount& account) override {
    removed.push_back(account);
    std::erase(connected, account);
  }

  std::vector<ConnectedAccount> connected;
  std::set<std::string> needingSignIn;
  std::set<std::string> notSaved;
  std::map<std::string, AccountResult<std::string>> tokens;
  std::optional<AccountError> tokenFailure;
  int tokenRequests = 0;
  int connects = 0;
  std::vector<ConnectedAccount> removed;
  std::shared_ptr<SharedOutcome<ConnectOutcome>> pending;
  bool throwOnFinish = false;
};

}  // namespace pondrel::testing
