/*
 * Runs the three sign-in steps (address, code, signed in) for a view and copies the store's state
 * into cached fields, which readState refreshes whenever the store emits changed. Server calls go
 * through run: it sets the busy flag and clears the error first, then on completion either records
 * one error line or runs a success callback. The code step lasts exactly while codeSentTo_ holds
 * an address: sendCode sets it after the server accepts, and a sign-in or startOver clears it.
 * Changes the view shows are followed by changed, and the view then redraws from the getters.
 */
#include "app/deviceaccount/AccountSignInModel.h"

#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/localization/L10n.h"
#include "core/base/Text.h"
#include "platform/tasks/GuardedTask.h"

#include <QString>

namespace pondrel {

AccountSignInModel::AccountSignInModel(DeviceAccountStore& store, QObject* parent) : QObject(parent), store_(store) {
  // A sign-in or sign-out anywhere, or a read of the keyring, shows at once.
  QObject::connect(&store_, &DeviceAccountStore::changed, this, [this] {
    // readState runs before the emission so that handlers reading the getters see the store's new
    // state, not the previous one.
    readState();
    emit changed();
  });
  // Fills the cached fields at construction so the getters are right before the store first
  // signals.
  readState();
}

void AccountSignInModel::setEmail(std::string email) {
  // An edit that leaves the text as it was emits nothing.
  if (email == email_)
    return;
  email_ = std::move(email);
  emit changed();
}

void AccountSignInModel::showCodeStep(std::string email) {
  email_ = email;
  codeSentTo_ = std::move(email);
  code_.clear();
  emit changed();
}

void AccountSignInModel::readState() {
  // With no stored address the localized "Signed in" is used, so signedInEmail_ has a value
  // exactly while signed in; the view picks its step from that.
  if (store_.isSignedIn())
    signedInEmail_ = store_.email().value_or(L10n::text("Signed in"));
  else
    signedInEmail_.reset();
  // Only keyringFailed counts here; unknown, while the first read runs, shows no keyring sentence.
  keyringFailed_ = store_.state() == DeviceAccountStore::State::keyringFailed;
  tokenUnsaved_ = store_.isTokenUnsaved();
}

void AccountSignInModel::reload() {
  readState();
  emit changed();
  // Asks the keyring only when the state is not known; the answer comes through `changed`.
  QCoro::connect(store_.refresh(), this, [](DeviceAccountStore::State) {});
}

std::optional<std::string> AccountSignInModel::keyringText() const {
  // An unsaved token takes precedence: the save-failure sentence is shown rather than the
  // read-failure one.
  if (tokenUnsaved_)
    return message(AccountServerError::keyring);
  if (!keyringFailed_)
    return std::nullopt;
  return L10n::text("Couldn't read the sign-in. Unlock your keyring and try again.");
}

// The flag and the cleared error are emitted before the call starts, so the view disables its
// buttons at once.
void AccountSignInModel::run(QCoro::Task<AccountServerResult<Done>> operation, std::function<void()> then) {
  isBusy_ = true;
  errorText_.reset();
  emit changed();
  QCoro::connect(guarded(std::move(operation)), this,
                 [this, then = std::move(then)](std::optional<AccountServerResult<Done>> outcome) {
                   // An empty outcome from guarded is reported as a network failure; on any
                   // failure then is skipped, so the step stays as it was.
                   if (!outcome)
                     errorText_ = message(AccountServerError::network);
                   else if (!outcome->ok())
                     errorText_ = message(outcome->error());
                   else
                     then();
                   // Busy is cleared only after then has run, so the success changes and the end
                   // of busy reach the view in one emission.
                   isBusy_ = false;
                   emit changed();
                 });
}

void AccountSignInModel::sendCode() {
  std::string address = text::trimmed(email_);
  if (address.empty())
    return;
  // Order matters: empty input is ignored silently, a missing '@' shows an error even during a
  // call, and only then does a running call block.
  if (address.find('@') == std::string::npos) {
    // Refused here, without asking the server; also while a call runs.
    errorText_ = L10n::text("That email doesn't look right.");
    emit changed();
    return;
  }
  if (isBusy_)
    return;
  // On success the trimmed address becomes codeSentTo_ and any typed code is dropped; on failure
  // codeSentTo_ keeps its old value, so "Send a new code" from the code step stays in that step.
  run(store_.api().requestCode(address), [this, address] {
    codeSentTo_ = address;
    code_.clear();
  });
}

void AccountSignInModel::signIn() {
  // Needs the code step and exactly kCodeLength characters; otherwise the press does nothing.
  if (isBusy_ || !codeSentTo_ || !hasWholeCode())
    return;
  run(store_.signIn(*codeSentTo_, code_), [this] {
    codeSentTo_.reset();
    email_.clear();
    code_.clear();
    // Not `reload`: its refresh would offer a token the keyring just refused again at once.
    readState();
  });
}

void AccountSignInModel::startOver() {
  // email_ is kept, so the e-mail step reopens with the address already filled in.
  codeSentTo_.reset();
  code_.clear();
  errorText_.reset();
  emit changed();
}

void AccountSignInModel::signOut() {
  if (isBusy_)
    return;
  // Not run: the store's sign-out yields no result, so no error line can follow it.
  isBusy_ = true;
  errorText_.reset();
  emit changed();
  // The store forgets the sign-in here whatever the server answers, so nothing is shown.
  QCoro::connect(guarded(store_.signOut()), this, [this](bool) {
    isBusy_ = false;
    // The bool outcome is ignored; the shown state is read from the store instead.
    readState();
    emit changed();
  });
}

void AccountSignInModel::cleanCode(const std::string& typed) {
  QString digits;
  int kept = 0;
  const QString text = QString::fromStdString(typed);
  // Stops once kCodeLength characters are kept: typed "12-34 ٥٦7" keeps 1, 2, 3, 4, ٥, ٦ and never
  // reaches the 7.
  for (auto it = text.cbegin(); it != text.cend() && kept < int(kCodeLength); ++it) {
    char32_t character = it->unicode();
    QString piece(*it);
    // A surrogate pair is joined, so a digit outside the basic plane is tested and counted once,
    // and both halves are kept.
    if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
      character = QChar::surrogateToUcs4(*it, *(it + 1));
      piece.append(*(it + 1));
      ++it;
    }
    // Digits of every script count, and so do other numbers (fractions, Roman numerals).
    if (QChar::isNumber(character)) {
      digits.append(piece);
      ++kept;
    }
  }
  std::string cleaned = digits.toStdString();
  // No emission when nothing changed; the section redraws the field itself after each edit.
  if (cleaned == code_)
    return;
  code_ = std::move(cleaned);
  emit changed();
}

// code_ holds UTF-8 from toStdString, where a digit from another script takes several bytes, so
// characters are counted rather than bytes.
bool AccountSignInModel::hasWholeCode() const { return text::characterCount(code_) == kCodeLength; }

bool AccountSignInModel::canSendCode() const { return !text::trimmedSpaces(email_).empty(); }

std::string AccountSignInModel::message(AccountServerError error) {
  switch (error) {
  case AccountServerError::badRequest:
    return L10n::text("That email doesn't look right.");
  case AccountServerError::badCode:
    return L10n::text("That code didn't work. Check the email and try again, or send a new code.");
  case AccountServerError::rateLimited:
    return L10n::text(
        "Too many tries. Wait 10 minutes, then send a new code. After 10 wrong codes, the wait is a day.");
  case AccountServerError::unavailable:
    return L10n::text("That isn't available right now. Please try again later.");
  case AccountServerError::keyring:
    return L10n::text("Couldn't save the sign-in. Unlock your keyring and try again.");
  // A signed-out or network error falls through to the connection sentence below.
  case AccountServerError::signedOut:
  case AccountServerError::network:
    break;
  }
  return L10n::text("Couldn't connect. Check your internet connection and try again.");
}

}  // namespace pondrel
