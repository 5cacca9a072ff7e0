#pragma once

#include <string>

namespace pondrel {

/// The one error of sign-in, token and calendar-service work. `network` and `server` carry a
/// complete sentence; the other cases carry none. Equality compares the case and the text.
class AccountError {
public:
  enum class Kind {
    /// The request could not be carried out (offline, time-out, refused, cancelled transfer).
    network,
    /// The service or the sign-in answered with an error or with something unusable.
    server,
    /// The service's client identifier is empty, so no sign-in can start.
    notConfigured,
    /// The user closed the sign-in or declined access.
    cancelled,
    /// The stored sign-in is gone or no longer accepted; the account must be connected again.
    signInExpired,
  };

  static AccountError network(std::string description) { return {Kind::network, std::move(description)}; }
  static AccountError server(std::string sentence) { return {Kind::server, std::move(sentence)}; }
  static AccountError notConfigured() { return {Kind::notConfigured, {}}; }
  static AccountError cancelled() { return {Kind::cancelled, {}}; }
  static AccountError signInExpired() { return {Kind::signInExpired, {}}; }

  // The `server` sentences of the account work, one function each.
  static AccountError keyringSaveFailed(int status);
  static AccountError keyringReadFailed(int status);
  static AccountError signInAddressFailed();
  static AccountError signInWindowFailed();
  static AccountError signInReturnedNothing();
  static AccountError signInStateMismatch();
  static AccountError signInReturnedNoCode();
  static AccountError signInReturnedNoAccessToken();
  /// The fallback for a token answer without an error text of its own; 0 when not HTTP.
  static AccountError serviceAnsweredWithError(int status);
  static AccountError profileReadFailed(int status);
  static AccountError profileHasNoEmail();

  Kind kind() const { return kind_; }
  /// A `server` failure of the keyring rather than of the service.
  bool isKeyring() const { return keyring_; }
  /// The sentence of `network` and `server`; empty for the other cases.
  const std::string& text() const { return text_; }

  bool operator==(const AccountError&) const = default;

private:
  AccountError(Kind kind, std::string text, bool keyring = false)
      : kind_(kind), text_(std::move(text)), keyring_(keyring) {}

  Kind kind_;
  std::string text_;
  bool keyring_ = false;
};

}  // namespace pondrel
