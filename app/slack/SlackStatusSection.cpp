/*
 * Builds the Slack status settings section and mirrors the service into it. The constructor lays
 * out the account line, the two notes, the switch row and the text row, and wires each control to
 * a call on the service. update redraws every control from the service's state and runs after each
 * changed. The keyring read is started from the constructor and again on each show; the service
 * returns at once when it has already loaded.
 */
#include "app/slack/SlackStatusSection.h"

#include "app/localization/SettingsText.h"
#include "app/slack/SlackStatusService.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"
#include "core/base/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pondrel {

SlackStatusSection::SlackStatusSection(SlackStatusService& slack, QWidget* parent) : QWidget(parent), slack_(slack) {
  using namespace SectionText;
  SettingsSection* section = SettingsSection::fill(*this, settingsText("Slack status"));

  auto* account = new QWidget(this);
  QHBoxLayout* row = SettingsSection::lineOn(*account);
  workspace_ = new QLabel(account);
  workspace_->setTextFormat(Qt::PlainText);
  workspace_->setForegroundRole(QPalette::PlaceholderText);
  signInAgainButton_ = new QPushButton(settingsText("Sign in again"), account);
  disconnectButton_ = new QPushButton(settingsText("Disconnect"), account);
  connectButton_ = new QPushButton(settingsText("Connect Slack"), account);
  row->addWidget(workspace_);
  row->addWidget(signInAgainButton_);
  row->addWidget(disconnectButton_);
  row->addWidget(connectButton_);
  section->addRow(new SettingsRow(settingsText("Slack"), account));
  // The buttons do not wait: the outcome shows through the service's `changed`.
  QObject::connect(connectButton_, &QPushButton::clicked, this,
                   [this] { QCoro::connect(slack_.connect(), this, [] {}); });
  QObject::connect(signInAgainButton_, &QPushButton::clicked, this,
                   [this] { QCoro::connect(slack_.connect(), this, [] {}); });
  QObject::connect(disconnectButton_, &QPushButton::clicked, this,
                   [this] { QCoro::connect(slack_.disconnect(), this, [] {}); });

  notice_ =
      note(settingsText("Slack stopped accepting the saved sign-in. Sign in again to keep setting your status."), this);
  notice_->setForegroundRole(QPalette::PlaceholderText);
  section->addRow(notice_);
  message_ = note({}, this);
  message_->setForegroundRole(QPalette::PlaceholderText);
  section->addRow(message_);

  switch_ = new SettingsSwitch(this);
  switchRow_ = new SettingsRow(settingsText("Set my Slack status when I join a meeting"), switch_);
  section->addRow(switchRow_);
  // A value equal to the service's state causes no write and no further changed.
  QObject::connect(switch_, &SettingsSwitch::toggled, this, [this](bool on) {
    if (on != slack_.isOn())
      slack_.setOn(on);
  });

  textField_ = new QLineEdit(this);
  textField_->setPlaceholderText(settingsText("In a meeting"));
  textField_->setMinimumWidth(200);
  textRow_ = new SettingsRow(settingsText("Status text"), textField_);
  textRow_->label()->setBuddy(textField_);
  section->addRow(textRow_);
  QObject::connect(textField_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // Only the first 100 characters are kept, also of a longer paste; the field shows what
    // was kept.
    std::string kept = text::prefix(typed.toStdString(), SlackStatusService::kTextCharacters);
    // When the cut text equals what the service holds, as when typing past the limit, the service
    // does not change and emits nothing. update is then called directly to put the kept text back
    // into the field.
    if (kept != slack_.text())
      slack_.setText(kept);
    else
      update();
  });

  section->setFooter(
      settingsText("This replaces your current Slack status until the meeting ends, then Slack "
                   "clears it. The app only changes your own status. It never posts a message or "
                   "reads anything from Slack."));

  QObject::connect(&slack_, &SlackStatusService::changed, this, [this] { update(); });
  // Drawn once before the load, so the section starts from the service's current state.
  update();
  // Reads the connection from the keyring the first time the section shows, and offers it a
  // connection it did not keep; the answer shows through `changed`.
  slack_.load();
}

void SlackStatusSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  slack_.load();
}

void SlackStatusSection::update() {
  // Before the keyring has answered the service has no connection, so the section shows Connect
  // Slack meanwhile.
  const bool connected = slack_.connection().has_value();
  workspace_->setVisible(connected);
  workspace_->setText(connected ? SectionText::bounded(slack_.connection()->teamName) : QString());
  signInAgainButton_->setVisible(connected && slack_.needsSignIn());
  disconnectButton_->setVisible(connected);
  connectButton_->setVisible(!connected);
  // Disabled while a sign-in runs, so the section starts one browser sign-in at a time.
  connectButton_->setEnabled(!slack_.isWorking());

  notice_->setVisible(slack_.needsSignIn());
  SectionText::showText(*message_, slack_.message());

  switchRow_->setVisible(connected);
  switch_->setChecked(slack_.isOn());
  textRow_->setVisible(connected);
  // The text can be edited only while the switch is on, though its row shows whenever a connection
  // exists.
  textField_->setEnabled(slack_.isOn());
  const QString text = SectionText::plain(text::prefix(slack_.text(), SlackStatusService::kTextCharacters));
  // Compared first, because QLineEdit::setText resets the cursor and selection even for the same
  // text. The stored text is cut to the limit again in case it is longer.
  if (textField_->text() != text)
    textField_->setText(text);
}

}  // namespace pondrel
