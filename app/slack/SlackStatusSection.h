#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pondrel {

class SettingsRow;
class SettingsSwitch;

class SlackStatusService;

/// The "Slack status" section of the Meetings tab: the connected workspace or "Connect
/// Slack", "Sign in again" and "Disconnect", the notice of a refused sign-in, the last
/// sign-in failure, and once connected the switch and the status text. It keeps no state of
/// its own: every action goes to the service, and every change of the service redraws it.
class SlackStatusSection : public QWidget {
  Q_OBJECT

public:
  explicit SlackStatusSection(SlackStatusService& slack, QWidget* parent = nullptr);

  QLineEdit* statusField() const { return textField_; }

protected:
  /// Each time the section shows, the keyring is asked again when it has not answered yet.
  void showEvent(QShowEvent* event) override;

private:
  void update();

  SlackStatusService& slack_;
  QLabel* workspace_ = nullptr;
  QPushButton* connectButton_ = nullptr;
  QPushButton* signInAgainButton_ = nullptr;
  QPushButton* disconnectButton_ = nullptr;
  QLabel* notice_ = nullptr;
  QLabel* message_ = nullptr;
  SettingsSwitch* switch_ = nullptr;
  SettingsRow* switchRow_ = nullptr;
  SettingsRow* textRow_ = nullptr;
  QLineEdit* textField_ = nullptr;
};

}  // namespace pondrel
