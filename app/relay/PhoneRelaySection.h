#pragma once

#include <QWidget>

class QLabel;
class QMessageBox;
class QToolButton;

namespace pondrel {

class SettingsSwitch;

class DeviceAccountStatus;
class PhoneRelay;
class SettingsStore;

/// The "Phone" section of the Claude and Codex tab: the switch that sends questions to the
/// phone, the hint to sign in, and "Pair a phone" with the pairing code, its instructions and
/// "Make a new code" behind a confirmation. Drawing the code reads the relay key, so showing
/// it on a computer without a key makes one; while the keyring cannot give or keep the key,
/// the group says so instead. It follows the account's sign-in and sign-out while it shows.
class PhoneRelaySection : public QWidget {
  Q_OBJECT

public:
  PhoneRelaySection(SettingsStore& store, PhoneRelay& relay, DeviceAccountStatus& account, QWidget* parent = nullptr);

  SettingsSwitch* relaySwitch() const { return switch_; }
  /// Opens or closes "Pair a phone".
  void setShowCode(bool show);
  bool showCode() const { return showCode_; }
  /// The pairing code as shown; null when none could be made or the group is closed.
  QImage shownCode() const;
  /// Asks whether to make a new code (what "Make a new code" does).
  void askForNewCode();
  QMessageBox* newCodeDialog() const { return dialog_; }

protected:
  /// Each time the section shows, a sign-in not known yet is read, and a code the keyring
  /// could not give is asked for again.
  void showEvent(QShowEvent* event) override;

private:
  void update();
  void drawCode();
  void showCode(const QImage& image);

  SettingsStore& store_;
  PhoneRelay& relay_;
  DeviceAccountStatus& account_;
  bool showCode_ = false;
  /// Raised after every new key, so the code is drawn again from it.
  int codeVersion_ = 0;
  int drawnVersion_ = -1;
  SettingsSwitch* switch_ = nullptr;
  QLabel* signInHint_ = nullptr;
  QToolButton* pairToggle_ = nullptr;
  QWidget* pairing_ = nullptr;
  QLabel* code_ = nullptr;
  QLabel* keyringNote_ = nullptr;
  bool drawing_ = false;
  QMessageBox* dialog_ = nullptr;
};

}  // namespace pondrel
