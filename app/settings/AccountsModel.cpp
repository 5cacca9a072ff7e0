/*
 * Mirrors the account manager for the settings. reload copies the accounts, those needing a new
 * sign-in and those not yet in the keyring, then emits changed. connect marks the model busy, runs
 * the manager's sign-in and hands the result to finish, which sets the error text, reloads and
 * clears busy. listChanged follows a successful connect or a removal.
 */
#include "app/settings/AccountsModel.h"

#include "app/localization/L10n.h"
#include "platform/tasks/GuardedTask.h"

namespace pondrel {

AccountsModel::AccountsModel(AccountManaging& accounts, AccountServiceSettings services, QObject* parent)
    : QObject(parent), accounts_(accounts), services_(std::move(services)) {
  reload();
}

void AccountsModel::reload() {
  list_ = accounts_.accounts();
  needingSignIn_ = accounts_.accountsNeedingSignIn();
  notSaved_ = accounts_.accountsNotSaved();
  emit changed();
}

void AccountsModel::connect(AccountKind kind) {
  if (isBusy_)
    return;
  isBusy_ = true;
  errorText_.reset();
  emit changed();
  // An empty outcome reaches finish as a failure that is not an account error.
  QCoro::connect(guarded(accounts_.connect(kind)), this,
                 [this](std::optional<AccountResult<ConnectedAccount>> outcome) { finish(outcome); });
}

void AccountsModel::finish(const std::optional<AccountResult<ConnectedAccount>>& outcome) {
  if (!outcome) {
    // Not an account error: what the manager holds is unknown, so the list stays as it was.
    errorText_ = unexpectedFailureMessage();
  } else if (outcome->ok()) {
    reload();
    emit listChanged();
  } else {
    // A cancelled sign-in sets no text but still reloads the list.
    if (outcome->error().kind() != AccountError::Kind::cancelled)
      errorText_ = message(outcome->error());
    reload();
  }
  isBusy_ = false;
  emit changed();
}

void AccountsModel::remove(const ConnectedAccount& account) {
  accounts_.remove(account);
  reload();
  emit listChanged();
}

// Only network, notConfigured and a keyring server error get a sentence of their own; other server
// errors, cancelled and signInExpired fall through to the general sentence.
std::string AccountsModel::message(const AccountError& error) {
  switch (error.kind()) {
  case AccountError::Kind::network:
    return L10n::text("Couldn't reach the service. Check your connection and try again.");
  case AccountError::Kind::notConfigured:
    return L10n::text("This sign-in isn't set up yet.");
  case AccountError::Kind::server:
    if (error.isKeyring())
      return L10n::text("Couldn't save the sign-in. Unlock your keyring and try again.");
    break;
  case AccountError::Kind::cancelled:
  case AccountError::Kind::signInExpired:
    break;
  }
  return unexpectedFailureMessage();
}

std::string AccountsModel::unexpectedFailureMessage() { return L10n::text("Sign-in didn't finish. Please try again."); }

}  // namespace pondrel
