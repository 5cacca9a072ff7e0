/*
 * A scripted fake of AccountServing. Each call records its arguments, then answers with the next
 * queued failure of its kind or else succeeds. Tests fill the failure queues beforehand and read
 * the records afterwards; sign-out fails only while offline is set.
 */
#pragma once

#include "app/deviceaccount/AccountServing.h"

#include <deque>
#include <string>
#include <vector>

namespace pondrel::testing {

/// The account server as a script: each call takes the next answer of its kind, or succeeds.
class ScriptedAccountServer final : public AccountServing {
public:
  std::vector<std::string> codeRequests;
  std::vector<std::string> signIns;
  int signOuts = 0;
  std::deque<AccountServerError> codeFailures;
  std::deque<AccountServerError> signInFailures;
  bool offline = false;

  QCoro::Task<AccountServerResult<Done>> requestCode(std::string email) override {
    codeRequests.push_back(email);
    // Each call uses up one queued failure from the front. Queuing two makes the first two
    // requests fail and the third succeed.
    if (!codeFailures.empty()) {
      AccountServerError error = codeFailures.front();
      codeFailures.pop_front();
      co_return error;
    }
    co_return Done{};
  }
  QCoro::Task<AccountServerResult<SignInAnswer>> signIn(std::string email, std::string code, std::string,
                                                        std::string) override {
    signIns.push_back(email + " " + code);
    if (!signInFailures.empty()) {
      AccountServerError error = signInFailures.front();
      signInFailures.pop_front();
      co_return error;
    }
    // The token is built from the email, so signing in as a@b gives "token-for-a@b".
    co_return SignInAnswer{"token-for-" + email};
  }
  QCoro::Task<AccountServerResult<Done>> signOut(std::string) override {
    ++signOuts;
    if (offline)
      co_return AccountServerError::network;
    co_return Done{};
  }
  QCoro::Task<AccountServerResult<int>> sendToPhones(std::string, std::string, std::string,
                                                     std::optional<std::string>) override {
    co_return 0;
  }
};

}  // namespace pondrel::testing
