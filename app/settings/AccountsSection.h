#pragma once

#include "app/accounts/ConnectedAccount.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace pondrel {

class AccountsModel;
class SectionList;

/// The "Accounts" section of the Calendars tab: a row per connected calendar account with
/// "Sign in" when its sign-in ran out and "Remove" behind a confirmation, the two connect
/// buttons, the model's error line and the captions about set-up and read-only access.
class AccountsSection : public QWidget {
  Q_OBJECT

public:
  explicit AccountsSection(AccountsModel& model, QWidget* parent = nullptr);

  /// The account whose removal waits for the user's answer.
  const std::optional<ConnectedAccount>& pendingRemoval() const { return pendingRemoval_; }
  /// Asks whether to remove the account (what its "Remove" button does).
  void askToRemove(const ConnectedAccount& account);
  /// The open confirmation, while there is one.
  QMessageBox* removalDialog() const { return dialog_; }

private:
  void update();
  void fillRow(const ConnectedAccount& account, QWidget& row, QHBoxLayout& line);
  void answerRemoval(bool remove);

  AccountsModel& model_;
  std::optional<ConnectedAccount> pendingRemoval_;
  QMessageBox* dialog_ = nullptr;
  SectionList* rows_ = nullptr;
  QPushButton* googleButton_ = nullptr;
  QPushButton* microsoftButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* error_ = nullptr;
  QLabel* googleNotSetUp_ = nullptr;
  QLabel* microsoftNotSetUp_ = nullptr;
};

}  // namespace pondrel
