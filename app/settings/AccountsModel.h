#pragma once

#include "app/accounts/AccountError.h"
#include "app/accounts/AccountKind.h"
#include "app/accounts/AccountManaging.h"
#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/ConnectedAccount.h"

#include <QObject>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// The connected calendar accounts as the settings show them: it starts a browser sign-in or
/// a removal through the account manager and turns a failed sign-in into one line of text.
/// One sign-in at a time; a second start while one runs is ignored, not queued. Main thread;
/// `changed` follows every change of what it shows, `listChanged` an account added or removed.
class AccountsModel : public QObject {
  Q_OBJECT

public:
  /// `services` tells which sign-ins are set up (a non-empty client identifier).
  explicit AccountsModel(AccountManaging& accounts,
                         AccountServiceSettings services = AccountServiceSettings::fromBuild(),
                         QObject* parent = nullptr);

  const std::vector<ConnectedAccount>& list() const { return list_; }
  const std::set<std::string>& needingSignIn() const { return needingSignIn_; }
  /// The accounts whose sign-in the keyring has not kept yet.
  const std::set<std::string>& notSaved() const { return notSaved_; }
  bool isBusy() const { return isBusy_; }
  const std::optional<std::string>& errorText() const { return errorText_; }
  bool isSetUp(AccountKind kind) const { return !services_.clientID(kind).empty(); }

  /// Reads the list and the accounts needing a new sign-in from the manager again.
  void reload();
  /// Starts the sign-in for the service and returns at once; ignored while one runs.
  void connect(AccountKind kind);
  /// Forgets the account, then reads the list again.
  void remove(const ConnectedAccount& account);

  /// The sentence shown for a failed sign-in (never shown for `cancelled`).
  static std::string message(const AccountError& error);
  /// The sentence for a failure that is not an account error.
  static std::string unexpectedFailureMessage();

signals:
  void changed();
  /// After a successful connect and after a removal.
  void listChanged();

private:
  void finish(const std::optional<AccountResult<ConnectedAccount>>& outcome);

  AccountManaging& accounts_;
  AccountServiceSettings services_;
  std::vector<ConnectedAccount> list_;
  std::set<std::string> needingSignIn_;
  std::set<std::string> notSaved_;
  bool isBusy_ = false;
  std::optional<std::string> errorText_;
};

}  // namespace pondrel
