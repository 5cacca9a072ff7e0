/*
 * Builds the fixed `server` sentences of account work, so each failure has one wording. The two
 * keyring errors use the private constructor with the keyring flag set, which `isKeyring()`
 * reports. All the others go through `server()` and leave the flag false. Status numbers are
 * printed into the text as given.
 */
#include "app/accounts/AccountError.h"

namespace pondrel {

// For example, status 5 gives "Could not save the sign-in to the keyring (code 5).", marked as a
// keyring failure.
AccountError AccountError::keyringSaveFailed(int status) {
  return {Kind::server, "Could not save the sign-in to the keyring (code " + std::to_string(status) + ").", true};
}

AccountError AccountError::keyringReadFailed(int status) {
  return {Kind::server, "Could not read the sign-in from the keyring (code " + std::to_string(status) + ").", true};
}

AccountError AccountError::signInAddressFailed() { return server("Could not build the sign-in address."); }

AccountError AccountError::signInWindowFailed() { return server("Could not open the sign-in window."); }

AccountError AccountError::signInReturnedNothing() { return server("Sign-in returned nothing."); }

AccountError AccountError::signInStateMismatch() { return server("Sign-in did not match the request. Try again."); }

AccountError AccountError::signInReturnedNoCode() { return server("Sign-in returned no code."); }

AccountError AccountError::signInReturnedNoAccessToken() { return server("Sign-in returned no access token."); }

// Status 0, used when the failure is not HTTP, reads "(0)".
AccountError AccountError::serviceAnsweredWithError(int status) {
  return server("The service answered with an error (" + std::to_string(status) + ").");
}

AccountError AccountError::profileReadFailed(int status) {
  return server("Could not read the account email (" + std::to_string(status) + ").");
}

AccountError AccountError::profileHasNoEmail() { return server("The account has no email address."); }

}  // namespace pondrel
