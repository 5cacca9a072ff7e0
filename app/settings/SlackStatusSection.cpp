/*
 * Builds the Slack status section and mirrors SlackStatusService into it. The buttons and the
 * switch call the service, the text field writes its trimmed text to it, and each `changed` from
 * the service reruns update(). update() sets every widget's visibility, enabled state and contents
 * from the service alone, so the widgets keep no state of their own. The call to update() at the
 * end of the constructor makes the first showing match the service.
 */
#include "app/settings/SlackStatusSection.h"

#include "app/settings/SectionText.h"
#include "app/slack/SlackStatusService.h"
#include "core/base/Text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pondrel {

SlackStatusSection::SlackStatusSection(SlackStatusService& slack, QWidget* parent) : QWidget(parent), slack_(slack) {
  using namespace SectionText;
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(8);
  layout->addWidget(header(localized("Slack status"), this));

  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addWidget(new QLabel(localized("Slack"), this));
  row->addStretch(1);
  workspace_ = new QLabel(this);
  workspace_->setTextFormat(Qt::PlainText);
  setColor(*workspace_, secondary(*this));
  signInAgainButton_ = new QPushButton(localized("Sign in again"), this);
  disconnectButton_ = new QPushButton(localized("Disconnect"), this);
  connectButton_ = new QPushButton(localized("Connect Slack"), this);
  row->addWidget(workspace_);
  row->addWidget(signInAgainButton_);
  row->addWidget(disconnectButton_);
  row->addWidget(connectButton_);
  layout->addLayout(row);
  // The buttons do not wait: the outcome shows through the service's `changed`.
  QObject::connect(connectButton_, &QPushButton::clicked, this, [this] { QCoro::connect(slack_.connect(), this, [] {}); });
  // Signing in again takes the same connect path as the first connection.
  QObject::connect(signInAgainButton_, &QPushButton::clicked, this,
                   [this] { QCoro::connect(slack_.connect(), this, [] {}); });
  QObject::connect(disconnectButton_, &QPushButton::clicked, this,
                   [this] { QCoro::connect(slack_.disconnect(), this, [] {}); });

  notice_ = note(localized("Slack stopped accepting the saved sign-in. Sign in again to keep setting your status."), this);
  setColor(*notice_, secondary(*this));
  layout->addWidget(notice_);
  message_ = note({}, this);
  setColor(*message_, secondary(*this));
  layout->addWidget(message_);

  switch_ = new QCheckBox(localized("Set my Slack status when I join a meeting"), this);
  layout->addWidget(switch_);
  // update() calls setChecked, which emits toggled; the comparison keeps that echo from writing
  // the same value back to the service.
  QObject::connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
    if (on != slack_.isOn())
      slack_.setOn(on);
  });

  auto* textRow = new QHBoxLayout();
  textRow->setSpacing(8);
  textLabel_ = new QLabel(localized("Status text"), this);
  textField_ = new QLineEdit(this);
  textField_->setPlaceholderText(localized("In a meeting"));
  textField_->setAccessibleName(localized("Status text"));
  textLabel_->setBuddy(textField_);
  textRow->addWidget(textLabel_);
  textRow->addWidget(textField_, 1);
  layout->addLayout(textRow);
  // textEdited fires only for the user's edits, not for update()'s setText, so refreshing the
  // field does not loop back into the service.
  QObject::connect(textField_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // Only the first 100 characters are kept, also of a longer paste; the field shows what
    // was kept.
    std::string kept = text::prefix(typed.toStdString(), SlackStatusService::kTextCharacters);
    // When trimming leaves the service's text unchanged, for example a paste that is longer than
    // the limit but whose first characters already match, no `changed` comes back, so update() is
    // called directly to put the trimmed text in the field.
    if (kept != slack_.text())
      slack_.setText(kept);
    else
      update();
  });

  layout->addWidget(footer(localized("This replaces your current Slack status until the meeting ends, then Slack "
                                     "clears it. The app only changes your own status. It never posts a message or "
                                     "reads anything from Slack."),
                           this));

  QObject::connect(&slack_, &SlackStatusService::changed, this, [this] { update(); });
  update();
}

void SlackStatusSection::update() {
  // Being connected picks between the two button sets: the workspace name, Disconnect and (when
  // the sign-in expired) Sign in again, or else Connect alone.
  const bool connected = slack_.connection().has_value();
  workspace_->setVisible(connected);
  workspace_->setText(connected ? SectionText::plain(slack_.connection()->teamName) : QString());
  signInAgainButton_->setVisible(connected && slack_.needsSignIn());
  disconnectButton_->setVisible(connected);
  connectButton_->setVisible(!connected);
  // Connect is disabled while the service is working, so a second click cannot start a second
  // connection.
  connectButton_->setEnabled(!slack_.isWorking());

  notice_->setVisible(slack_.needsSignIn());
  message_->setVisible(slack_.message().has_value());
  message_->setText(slack_.message() ? SectionText::plain(*slack_.message()) : QString());

  switch_->setVisible(connected);
  switch_->setChecked(slack_.isOn());
  textLabel_->setVisible(connected);
  textField_->setVisible(connected);
  // The switch and the field appear only when connected, and the field is editable only while the
  // switch is on.
  textField_->setEnabled(slack_.isOn());
  const QString text = SectionText::plain(text::prefix(slack_.text(), SlackStatusService::kTextCharacters));
  // Setting the text only when it differs keeps the cursor where the user is typing;
  // QLineEdit::setText would move it to the end.
  if (textField_->text() != text)
    textField_->setText(text);
}

}  // namespace pondrel
