#pragma once

#include "app/accounts/AccountSignIn.h"
#include "platform/tasks/SharedOutcome.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pondrel::testing {

/// Stands in for the browser sign-in, renewal and profile lookup. Sign-ins and lookups take
/// their answers in turn and are cancelled once those run out. Renewals answer
/// `refreshAnswer` at once, or, while a gate is set, wait until the test opens it.
class FakeAccountSignIn final : public AccountSignIn {
public:
  using TokenAnswer = AccountResult<TokenSet>;

  /// A sign-in the user never finishes.
  static FakeAccountSignIn cancelling() {
    FakeAccountSignIn signIn;
    signIn.refreshAnswer = AccountError::cancelled();
    return signIn;
  }

  QCoro::Task<TokenAnswer> authorize(AccountKind) override {
    if (authorizations.empty())
      co_return AccountError::cancelled();
    TokenAnswer answer = authorizations.front();
    authorizations.pop_front();
    co_return answer;
  }

  QCoro::Task<TokenAnswer> refresh(AccountKind, std::string refreshToken) override {
    refreshedWith.push_back(refreshToken);
    if (auto waiting = gate)
      co_return co_await waiting->wait();
    // A copy: co_return of an lvalue moves from it.
    TokenAnswer answer = refreshAnswer;
    co_return answer;
  }

  QCoro::Task<AccountResult<std::string>> email(AccountKind, std::string) override {
    if (addresses.empty())
      co_return AccountError::cancelled();
    AccountResult<std::string> answer = addresses.front();
    addresses.pop_front();
    co_return answer;
  }

  std::deque<TokenAnswer> authorizations;
  std::deque<AccountResult<std::string>> addresses;
  TokenAnswer refreshAnswer = TokenSet{"renewed", "refresh-2", Date{10'000}};
  std::shared_ptr<SharedOutcome<TokenAnswer>> gate;
  std::vector<std::string> refreshedWith;
};

}  // namespace pondrel::testing
