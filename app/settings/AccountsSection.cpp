/*
 * Builds the Accounts settings section over an AccountsModel and redraws it on every changed
 * signal. The redraw covers the connect buttons, the busy bar, the error line, the not-set-up
 * notes and one row per account from the model's list. Each row shows the service, the elided
 * address, flags for a sign-in not kept in the keyring or needing renewal, and a Remove button.
 * Removal waits for a confirmation dialog, with the account kept in pendingRemoval_ until the
 * dialog finishes.
 */
#include "app/settings/AccountsSection.h"

#include "app/localization/L10n.h"
#include "app/localization/SettingsText.h"
#include "app/settings/AccountsModel.h"
#include "app/widgets/ElidedLabel.h"
#include "app/widgets/SectionList.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace pondrel {

namespace {

// Added on each side of the measured text: text 200 pixels wide gives a minimum width of 224.
constexpr int kButtonMargin = 12;

// Any kind other than google is named Microsoft.
QString serviceName(AccountKind kind) {
  return kind == AccountKind::google ? QStringLiteral("Google") : QStringLiteral("Microsoft");
}

}  // namespace

AccountsSection::AccountsSection(AccountsModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  using namespace SectionText;
  SettingsSection* section = SettingsSection::fill(*this, settingsText("Accounts"));
  rows_ = new SectionList(*section);

  QHBoxLayout* buttons = section->addLine();
  QWidget* buttonsRow = buttons->parentWidget();
  googleButton_ = new QPushButton(settingsText("Connect Google Calendar"), buttonsRow);
  microsoftButton_ = new QPushButton(settingsText("Connect Outlook or Microsoft 365"), buttonsRow);
  // The style's own hint leaves these long texts almost no room inside the border, and
  // drawn text can run a little wider than measured, so they get a margin of their own.
  for (QPushButton* button : {googleButton_, microsoftButton_})
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 2 * kButtonMargin);
  progress_ = SettingsSection::busyBar(buttonsRow);
  buttons->addWidget(googleButton_);
  buttons->addWidget(microsoftButton_);
  buttons->addWidget(progress_);
  buttons->addStretch(1);
  // The model ignores a connect while one runs; update also disables both buttons then.
  QObject::connect(googleButton_, &QPushButton::clicked, this, [this] { model_.connect(AccountKind::google); });
  QObject::connect(microsoftButton_, &QPushButton::clicked, this, [this] { model_.connect(AccountKind::microsoft); });

  error_ = note({}, this, true);
  setColor(*error_, red());
  section->addRow(error_);
  googleNotSetUp_ = note(settingsText("Google sign-in is being set up."), this, true);
  googleNotSetUp_->setForegroundRole(QPalette::PlaceholderText);
  section->addRow(googleNotSetUp_);
  microsoftNotSetUp_ = note(settingsText("Microsoft sign-in is being set up."), this, true);
  microsoftNotSetUp_->setForegroundRole(QPalette::PlaceholderText);
  section->addRow(microsoftNotSetUp_);
  section->setFooter(settingsText("Read-only access. Your events stay on this computer."));

  QObject::connect(&model_, &AccountsModel::changed, this, [this] { update(); });
  update();
}

void AccountsSection::update() {
  const bool busy = model_.isBusy();
  // A button is enabled only when no sign-in runs and its service has a client identifier.
  googleButton_->setEnabled(!busy && model_.isSetUp(AccountKind::google));
  microsoftButton_->setEnabled(!busy && model_.isSetUp(AccountKind::microsoft));
  progress_->setVisible(busy);
  SectionText::showText(*error_, model_.errorText());
  googleNotSetUp_->setVisible(!model_.isSetUp(AccountKind::google));
  microsoftNotSetUp_->setVisible(!model_.isSetUp(AccountKind::microsoft));
  // fillRow fills each row the list hands it, with its widgets parented to that row.
  rows_->rebuild(model_.list(), [this](const ConnectedAccount& account, QWidget& row, QHBoxLayout& line) {
    fillRow(account, row, line);
  });
}

void AccountsSection::fillRow(const ConnectedAccount& account, QWidget& row, QHBoxLayout& line) {
  using namespace SectionText;
  // The row's object name is the account id, which sets rows apart even when two share an address.
  row.setObjectName(QString::fromStdString(account.id));
  auto* service = new QLabel(serviceName(account.kind), &row);
  service->setTextFormat(Qt::PlainText);
  QFont medium = service->font();
  medium.setWeight(QFont::Medium);
  service->setFont(medium);
  line.addWidget(service);
  const QString address = bounded(account.email);
  auto* email = new ElidedLabel(address, &row);
  setColor(*email, secondary(row));
  line.addWidget(email, 1);

  if (model_.notSaved().contains(account.id)) {
    QLabel* unsaved = problem(settingsText("Not saved in the keyring yet"), &row, true);
    unsaved->setWordWrap(false);
    line.addWidget(unsaved);
  }
  if (model_.needingSignIn().contains(account.id)) {
    QLabel* again = problem(settingsText("Sign in again"), &row, true);
    again->setWordWrap(false);
    line.addWidget(again);
    auto* signIn = new QPushButton(settingsText("Sign in"), &row);
    // Disabled while any sign-in runs, like the top buttons; it starts a connect for the account's
    // kind, not for this account alone.
    signIn->setEnabled(!model_.isBusy());
    signIn->setAccessibleName(plain(L10n::format("Sign in again to %@", {address.toStdString()})));
    QObject::connect(signIn, &QPushButton::clicked, this, [this, kind = account.kind] { model_.connect(kind); });
    line.addWidget(signIn);
  }
  auto* remove = new QPushButton(settingsText("Remove"), &row);
  remove->setAccessibleName(
      plain(L10n::format("Remove %@ account %@", {serviceName(account.kind).toStdString(), address.toStdString()})));
  // The account is captured by value, so the dialog acts on this copy whatever happens to the row.
  QObject::connect(remove, &QPushButton::clicked, this, [this, account] { askToRemove(account); });
  line.addWidget(remove);
}

void AccountsSection::askToRemove(const ConnectedAccount& account) {
  // Recorded before the open-dialog check, so a second Remove while the dialog is open switches it
  // to the later account.
  pendingRemoval_ = account;
  if (dialog_)
    return;
  dialog_ = new QMessageBox(QMessageBox::Warning, settingsText("Remove this account?"),
                            settingsText("Remove this account?"), QMessageBox::NoButton, this);
  dialog_->setTextFormat(Qt::PlainText);
  QPushButton* remove = dialog_->addButton(settingsText("Remove"), QMessageBox::DestructiveRole);
  dialog_->addButton(settingsText("Cancel"), QMessageBox::RejectRole);
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  // Whatever closes the dialog (either button, Esc, the window's close) ends the wait; only
  // the destructive button removes.
  QObject::connect(dialog_, &QMessageBox::finished, this,
                   [this, remove] { answerRemoval(dialog_ && dialog_->clickedButton() == remove); });
  dialog_->open();
}

void AccountsSection::answerRemoval(bool remove) {
  // Taking the account clears it, so a finish with no new request removes nothing.
  std::optional<ConnectedAccount> account = std::exchange(pendingRemoval_, std::nullopt);
  dialog_ = nullptr;
  // Removes only on the destructive button and only with an account still pending.
  if (remove && account)
    model_.remove(*account);
}

}  // namespace pondrel
