#pragma once

#include "app/deviceaccount/AccountServerError.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace pondrel {

class DeviceAccountStore;

/// The sign-in of this computer to the product's account: the e-mail step, the code step and
/// the signed-in step, over the device account store. One server call at a time behind
/// `isBusy`; every failure ends in one line of `errorText` and never changes the step. Main
/// thread; `changed` follows every change of what it shows.
class AccountSignInModel : public QObject {
  Q_OBJECT

public:
  static constexpr std::size_t kCodeLength = 6;

  explicit AccountSignInModel(DeviceAccountStore& store, QObject* parent = nullptr);

  /// The signed-in address ("Signed in" when none is stored); none while signed out.
  const std::optional<std::string>& signedInEmail() const { return signedInEmail_; }
  bool isBusy() const { return isBusy_; }
  const std::optional<std::string>& errorText() const { return errorText_; }
  /// The sentence while the keyring could not say whether this computer is signed in, or has
  /// not kept its sign-in yet.
  std::optional<std::string> keyringText() const;
  /// The address a code was last sent to; present exactly in the code step.
  const std::optional<std::string>& codeSentTo() const { return codeSentTo_; }
  const std::string& email() const { return email_; }
  void setEmail(std::string email);
  /// Goes to the code step for `email` without asking the server: for pictures.
  void showCodeStep(std::string email);
  const std::string& code() const { return code_; }

  /// Shows whether the computer is signed in, and as whom, asking the keyring when that is
  /// not known yet; returns at once.
  void reload();
  /// Asks the server to e-mail a code to the trimmed address.
  void sendCode();
  /// Signs in with the typed code once it has all six characters.
  void signIn();
  /// Back to the e-mail step; the typed address stays.
  void startOver();
  /// Signs out here even when the server cannot be reached.
  void signOut();
  /// The code field's setter: only digits of any script, at most six of them.
  void cleanCode(const std::string& typed);

  /// Whether "Send code" can be pressed: the address holds more than spaces and tabs.
  bool canSendCode() const;
  /// Whether the code has all its six characters, as "Sign in" needs.
  bool hasWholeCode() const;
  static std::string message(AccountServerError error);

signals:
  void changed();

private:
  void readState();
  /// Runs one server call with the busy flag; `then` runs after a success.
  void run(QCoro::Task<AccountServerResult<Done>> operation, std::function<void()> then);

  DeviceAccountStore& store_;
  std::optional<std::string> signedInEmail_;
  bool isBusy_ = false;
  bool keyringFailed_ = false;
  bool tokenUnsaved_ = false;
  std::optional<std::string> errorText_;
  std::optional<std::string> codeSentTo_;
  std::string email_;
  std::string code_;
};

}  // namespace pondrel
