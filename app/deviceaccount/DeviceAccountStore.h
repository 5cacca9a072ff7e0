#pragma once

#include "app/deviceaccount/AccountServing.h"
#include "app/deviceaccount/DeviceAccount.h"
#include "app/deviceaccount/DeviceAccountStatus.h"
#include "app/deviceaccount/PhoneDelivery.h"
#include "platform/secrets/SecretVault.h"
#include "platform/tasks/SharedOutcome.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

class Defaults;

/// This computer's membership in the product's account: a device id made when it is first
/// needed, the device token the server hands out at sign-in (both in the keyring) and the
/// signed-in address (in the defaults). The device counts as signed in exactly while the
/// keyring holds the token. Making the store touches no keyring: the token is read when
/// something first asks, and kept. A keyring that cannot answer is never taken for an empty
/// one: no device id is made and nothing is sent while it fails, and it is asked again at
/// the next use. One store serves the relay, the coordinator and the sign-in section; it
/// lives for the whole run, on the main thread.
class DeviceAccountStore final : public DeviceAccountStatus, public DeviceAccount, public PhoneDelivery {
  Q_OBJECT

public:
  static constexpr std::string_view service = "com.pondrel.mac.account";
  static constexpr std::string_view deviceIDEntry = "deviceID";
  static constexpr std::string_view tokenEntry = "deviceToken";
  static constexpr std::string_view emailKey = "accountEmail";
  /// What the server knows a computer as.
  static constexpr std::string_view computerPlatform = "mac";

  DeviceAccountStore(SecretVault& vault, Defaults& defaults, AccountServing& api,
                     std::string platform = std::string(computerPlatform));

  AccountServing& api() { return api_; }

  /// This computer's device id: the stored one, or a new upper-case UUID once the keyring
  /// says there is none and has stored it. None while the keyring fails; asked again at the
  /// next use.
  QCoro::Task<std::optional<std::string>> deviceID();

  /// The keyring's answer for the device token (ok: signed in; notFound: signed out), read
  /// once and then kept; a failure is read again at the next call.
  QCoro::Task<SecretVault::Answer> deviceToken() override;
  State state() const { return state_; }
  bool isSignedIn() const override { return state_ == State::signedIn; }
  /// Reads the token when it is not known, or offers an unsaved one to the keyring again,
  /// then tells `changed` when anything moved.
  QCoro::Task<State> refresh() override;
  /// Signed in with a token the keyring has not kept yet.
  bool isTokenUnsaved() const { return tokenUnsaved_; }
  /// The signed-in address, when there is one.
  std::optional<std::string> email() const;

  /// Signs in with an e-mailed code. A server answer without a token fails with network, and
  /// nothing is stored. A token the keyring does not keep signs in for this run all the same:
  /// it is marked unsaved and offered to the keyring again at the next send and the next
  /// `refresh`. `onChange` runs after a sign-in.
  QCoro::Task<AccountServerResult<Done>> signIn(std::string email, std::string code);
  /// Ends the sign-in on the server when it can be reached, forgets it here regardless, then
  /// calls `onChange`.
  QCoro::Task<void> signOut();
  /// Sends a sealed message to the account's phones; 0 without a request when signed out.
  QCoro::Task<AccountServerResult<int>> sendToPhones(std::string sealed, std::string kind,
                                                     std::optional<std::string> collapseID) override;

private:
  using TokenOutcome = SharedOutcome<SecretVault::Answer>;

  /// The read of the token under way, or a new one; its callers all get its answer.
  std::shared_ptr<TokenOutcome> sharedTokenRead();
  QCoro::Task<> runTokenRead(std::shared_ptr<TokenOutcome> outcome);
  QCoro::Task<SecretVault::Answer> readToken();
  QCoro::Task<void> clear();
  QCoro::Task<void> keepToken();
  void setState(State state);
  void announce();

  SecretVault& vault_;
  Defaults& defaults_;
  AccountServing& api_;
  std::string platform_;
  std::optional<std::string> deviceID_;
  State state_ = State::unknown;
  /// The token while signed in, once read.
  std::string token_;
  bool tokenUnsaved_ = false;
  /// Callers that ask while the keyring is read wait for that read instead of starting one.
  std::shared_ptr<TokenOutcome> tokenRead_;
};

}  // namespace pondrel
