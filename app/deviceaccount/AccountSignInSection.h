#pragma once

#include "app/widgets/FieldLine.h"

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

  QLineEdit* emailField() const { return emailEntry_.field; }
  QLineEdit* codeField() const { return codeEntry_.field; }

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
  FieldLine codeEntry_;
  QPushButton* otherEmailButton_ = nullptr;
  QPushButton* newCodeButton_ = nullptr;
  // E-mail entry.
  QWidget* emailStep_ = nullptr;
  FieldLine emailEntry_;

  QLabel* error_ = nullptr;
};

}  // namespace pondrel
