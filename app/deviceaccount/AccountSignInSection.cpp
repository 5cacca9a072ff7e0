/*
 * Builds the account settings section: three step widgets for signed in, code entry and e-mail
 * entry, then an error label and a footer. At most one step is visible, chosen from the model.
 * Widget signals only call model methods, and the model's changed signal drives update, which
 * recomputes visibility, texts, busy bars and enabled buttons from the model's getters. The view
 * therefore keeps no flow state of its own, and the fields are rewritten from the model after
 * every change.
 */
#include "app/deviceaccount/AccountSignInSection.h"

#include "app/deviceaccount/AccountSignInModel.h"
#include "app/localization/L10n.h"
#include "app/localization/SettingsText.h"
#include "app/widgets/ElidedLabel.h"
#include "app/widgets/FieldLine.h"
#include "app/widgets/PlainToolTip.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pondrel {

namespace {

// A flat button with a pointing-hand cursor whose text takes the palette's link colour, so it
// reads as a link.
QPushButton* linkButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
  button->setPalette(palette);
  return button;
}

}  // namespace

AccountSignInSection::AccountSignInSection(AccountSignInModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  using namespace SectionText;
  // The section fills this widget, and rows are added in the order they are shown.
  SettingsSection* section = SettingsSection::fill(*this, settingsText("Pondrel account"));

  signedInStep_ = new QWidget(this);
  {
    QHBoxLayout* row = SettingsSection::lineOn(*signedInStep_);
    address_ = new ElidedLabel({}, signedInStep_);
    signOutProgress_ = SettingsSection::busyBar(signedInStep_);
    signOutButton_ = new QPushButton(settingsText("Sign out"), signedInStep_);
    row->addWidget(address_, 1);
    row->addWidget(signOutProgress_);
    row->addWidget(signOutButton_);
    QObject::connect(signOutButton_, &QPushButton::clicked, this, [this] { model_.signOut(); });
  }
  section->addRow(signedInStep_);

  codeStep_ = new QWidget(this);
  {
    auto* column = new QVBoxLayout(codeStep_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Starts empty; update fills it from the address the code went to.
    codeSent_ = note({}, codeStep_);
    column->addWidget(codeSent_);

    auto* entry = new QHBoxLayout();
    entry->setSpacing(8);
    codeEntry_ =
        FieldLine::make(*codeStep_, *entry, settingsText("Code"), QStringLiteral("123456"), settingsText("Sign in"));
    column->addLayout(entry);
    // textEdited fires only for user edits, not for setText, so the rewrite in update does not
    // call back into the model.
    QObject::connect(codeEntry_.field, &QLineEdit::textEdited, this, [this](const QString& typed) {
      model_.cleanCode(typed.toStdString());
      // The model may have kept nothing new; the field shows what it kept either way.
      update();
    });
    // Submitting calls signIn, which does nothing until the code is complete.
    codeEntry_.onSubmit(*this, [this] { model_.signIn(); });

    auto* links = new QHBoxLayout();
    links->setSpacing(8);
    otherEmailButton_ = linkButton(settingsText("Use a different email"), codeStep_);
    newCodeButton_ = linkButton(settingsText("Send a new code"), codeStep_);
    links->addWidget(otherEmailButton_);
    links->addWidget(newCodeButton_);
    links->addStretch(1);
    column->addLayout(links);
    QObject::connect(otherEmailButton_, &QPushButton::clicked, this, [this] { model_.startOver(); });
    // Resends to the model's email_, which the code step keeps from the address the code went to.
    QObject::connect(newCodeButton_, &QPushButton::clicked, this, [this] { model_.sendCode(); });
  }
  section->addRow(codeStep_);

  emailStep_ = new QWidget(this);
  {
    QHBoxLayout* row = SettingsSection::lineOn(*emailStep_);
    emailEntry_ = FieldLine::make(*emailStep_, *row, settingsText("Email"), QStringLiteral("name@example.com"),
                                  settingsText("Send code"));
    // Asks the input method for characters that suit an e-mail address.
    emailEntry_.field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    QObject::connect(emailEntry_.field, &QLineEdit::textEdited, this,
                     [this](const QString& typed) { model_.setEmail(typed.toStdString()); });
    // Return in the field sends the code just as the button does.
    emailEntry_.onSubmit(*this, [this] { model_.sendCode(); });
  }
  section->addRow(emailStep_);

  error_ = problem({}, this);
  // One error row serves all three steps.
  section->addRow(error_);

  section->setFooter(
      settingsText("The account keeps your email address and which of your devices are signed in. "
                   "Your calendars and alerts stay on this computer."));

  // After connecting, update runs once so the widgets match the model before any change arrives.
  QObject::connect(&model_, &AccountSignInModel::changed, this, [this] { update(); });
  update();
}

void AccountSignInSection::update() {
  const bool busy = model_.isBusy();
  const bool signedIn = model_.signedInEmail().has_value();
  // Being signed in wins over a leftover codeSentTo, so at most one step is shown.
  const bool codeStep = !signedIn && model_.codeSentTo().has_value();
  signedInStep_->setVisible(signedIn);
  codeStep_->setVisible(codeStep);
  emailStep_->setVisible(!signedIn && !codeStep);

  const QString address = signedIn ? SectionText::bounded(*model_.signedInEmail()) : QString();
  address_->setText(address);
  // The tooltip carries the same text, so an elided address can still be read in full.
  address_->setToolTip(plainToolTip(address));
  // While a call runs, the busy bar appears and Sign out is disabled.
  signOutProgress_->setVisible(busy);
  signOutButton_->setEnabled(!busy);

  codeSent_->setText(model_.codeSentTo()
                         ? SectionText::plain(L10n::format("We sent a 6-digit code to %@. It works for 10 minutes.",
                                                           {SectionText::bounded(*model_.codeSentTo()).toStdString()}))
                         : QString());
  // The field is rewritten with the model's cleaned code, so rejected characters disappear as soon
  // as they are typed.
  codeEntry_.setText(SectionText::plain(model_.code()));
  codeEntry_.setBusy(busy);
  // Sign in is enabled only for a complete code.
  codeEntry_.button->setEnabled(model_.hasWholeCode());
  otherEmailButton_->setEnabled(!busy);
  newCodeButton_->setEnabled(!busy);

  emailEntry_.setText(SectionText::plain(model_.email()));
  emailEntry_.setBusy(busy);
  // Send code follows canSendCode, so an address of only blanks cannot be sent.
  emailEntry_.button->setEnabled(model_.canSendCode());

  // The last call's error takes precedence over the keyring sentence.
  SectionText::showText(*error_, model_.errorText() ? model_.errorText() : model_.keyringText());
}

}  // namespace pondrel
