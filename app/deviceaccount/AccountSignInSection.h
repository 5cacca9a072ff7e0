#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pondrel {

class AccountSignInModel;
class ElidedLabel;

/// The "Pondrel account" section of the Account tab: the e-mail step, the code step or the
/// signed-in address with "Sign out", the model's error line in orange, and the footer.
class AccountSignInSection : public QWidget {
  Q_OBJECT

public:
  explicit AccountSignInSection(AccountSignInModel& model, QWidget* parent = nullptr);

  QLineEdit* emailField() const { return emailField_; }
  QLineEdit* codeField() const { return codeField_; }

private:
  void update();

  AccountSignInModel& model_;
  // Signed in.
  QWidget* signedInStep_ = nullptr;
  ElidedLabel* address_ = nullptr;
  QProgressBar* signOutProgress_ = nullptr;
  QPushButton* signOutButton_ = nullptr;
  // Code entry.
  QWidget* codeStep_ = nullptr;
  QLabel* codeSent_ = nullptr;
  QLineEdit* codeField_ = nullptr;
  QProgressBar* codeProgress_ = nullptr;
  QPushButton* signInButton_ = nullptr;
  QPushButton* otherEmailButton_ = nullptr;
  QPushButton* newCodeButton_ = nullptr;
  // E-mail entry.
  QWidget* emailStep_ = nullptr;
  QLineEdit* emailField_ = nullptr;
  QProgressBar* emailProgress_ = nullptr;
  QPushButton* sendButton_ = nullptr;

  QLabel* error_ = nullptr;
};

}  // namespace pondrel
