/*
 * Builds the Phone settings section and keeps it in step with the stored settings and the
 * account's sign-in. Any change of either, and each showing, runs update, which sets the switch,
 * the sign-in hint and the pairing group. When relaying is on and the group is open, update also
 * asks the relay for the pairing code, which arrives later. drawing_ blocks a second request while
 * one is out, and codeVersion_ against drawnVersion_ tells whether the code on screen is still
 * current. A new code goes through a confirmation dialog, then resetKey, then a raised
 * codeVersion_ so the next update draws it again.
 */
#include "app/relay/PhoneRelaySection.h"

#include "app/deviceaccount/DeviceAccountStatus.h"
#include "app/localization/SettingsText.h"
#include "app/relay/PhoneRelay.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pondrel {

namespace {

// Side of the square label that holds the code; a shown code is capped at this size.
constexpr int kCodeFrame = 180;
// The code is drawn with 8 pixels per module and shown at half that, so modules stay sharp
// on a display of twice the density.
constexpr int kCodeScale = 8;
// Divisor from drawn pixels to shown size: an image 328 pixels wide is shown 164 wide.
constexpr qreal kImageScale = 2;

}  // namespace

PhoneRelaySection::PhoneRelaySection(SettingsStore& store, PhoneRelay& relay, DeviceAccountStatus& account,
                                     QWidget* parent)
    : QWidget(parent), store_(store), relay_(relay), account_(account) {
  using namespace SectionText;
  SettingsSection* section = SettingsSection::fill(*this, settingsText("Phone"));

  switch_ = new SettingsSwitch(this);
  section->addRow(new SettingsRow(settingsText("Send Claude and Codex questions to my phone"), switch_));
  // Writes only when the switch differs from the stored value, so a toggle matching the store
  // saves nothing.
  QObject::connect(switch_, &SettingsSwitch::toggled, this, [this](bool on) {
    AlertSettings settings = store_.settings();
    if (settings.phoneRelayEnabled == on)
      return;
    settings.phoneRelayEnabled = on;
    store_.setSettings(settings);
  });

  signInHint_ = note(
      settingsText("Sign in to your Pondrel account in the Account tab, with the same email as on your phone."), this);
  signInHint_->setForegroundRole(QPalette::PlaceholderText);
  section->addRow(signInHint_);

  pairToggle_ = new QToolButton(this);
  pairToggle_->setText(settingsText("Pair a phone"));
  pairToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  pairToggle_->setAutoRaise(true);
  pairToggle_->setCheckable(true);
  section->addRow(pairToggle_);
  // update sets the same checked state again, which Qt does not report as a new toggle, so this
  // does not loop.
  QObject::connect(pairToggle_, &QToolButton::toggled, this, [this](bool open) { setShowCode(open); });

  pairing_ = new QWidget(this);
  auto* column = new QVBoxLayout(pairing_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  code_ = new QLabel(pairing_);
  code_->setTextFormat(Qt::PlainText);
  code_->setFixedSize(kCodeFrame, kCodeFrame);
  code_->setAlignment(Qt::AlignCenter);
  code_->setAccessibleName(settingsText("Pairing code for your phone"));
  column->addWidget(code_);
  keyringNote_ = problem(settingsText("Couldn't make the pairing code. Unlock your keyring and try again."), pairing_);
  column->addWidget(keyringNote_);
  QLabel* instructions =
      note(settingsText("On an iPhone, open the Camera, point it at this code, and tap the link. On an "
                        "Android phone, open Pondrel, go to Settings, and tap Scan the code. Do this "
                        "once per phone. Anyone who scans it can read your alerts, so don't share it."),
           pairing_);
  instructions->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(instructions);
  auto* newCode = new QPushButton(settingsText("Make a new code"), pairing_);
  column->addWidget(newCode, 0, Qt::AlignLeft);
  QObject::connect(newCode, &QPushButton::clicked, this, [this] { askForNewCode(); });
  section->addRow(pairing_);

  section->setFooter(
      settingsText("Questions go through our server sealed with a key only your own devices hold, so "
                   "we can't read them, and we keep none of them. Your phone needs the Pondrel app, "
                   "signed in to the same account."));

  // Either change can alter whether the switch is enabled or the group is visible, so both run
  // update.
  QObject::connect(&store_, &SettingsStore::settingsChanged, this, [this] { update(); });
  QObject::connect(&account_, &DeviceAccountStatus::changed, this, [this] { update(); });
  update();
  // Reads the sign-in when nothing has yet; the answer arrives through `changed`.
  QCoro::connect(account_.refresh(), this, [](DeviceAccountStatus::State) {});
}

void PhoneRelaySection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The result is dropped here; a changed sign-in reaches update through
  // DeviceAccountStatus::changed.
  QCoro::connect(account_.refresh(), this, [](DeviceAccountStatus::State) {});
  // A code the keyring could not give last time is asked for again.
  update();
}

void PhoneRelaySection::setShowCode(bool show) {
  showCode_ = show;
  update();
}

void PhoneRelaySection::update() {
  const bool enabled = store_.settings().phoneRelayEnabled;
  const bool signedIn = account_.isSignedIn();
  switch_->setChecked(enabled);
  // A relay switched on while signed out can still be switched off.
  switch_->setEnabled(signedIn || enabled);
  // The hint shows only when relaying is on and the device is signed out.
  signInHint_->setVisible(enabled && !signedIn);
  pairToggle_->setVisible(enabled);
  pairToggle_->setChecked(showCode_);
  pairToggle_->setArrowType(showCode_ ? Qt::DownArrow : Qt::RightArrow);
  pairing_->setVisible(enabled && showCode_);
  // Drawing reads the relay key, so a closed or hidden group never makes one.
  if (enabled && showCode_)
    drawCode();
}

void PhoneRelaySection::drawCode() {
  // Skips while a request is out, and when the shown code belongs to the current version; an empty
  // label is asked for again even at the same version, which is how a keyring failure gets retried
  // on the next update.
  if (drawing_ || (drawnVersion_ == codeVersion_ && !code_->pixmap().isNull()))
    return;
  // Recorded before the answer comes, so a reset while this request is out leaves drawnVersion_
  // behind and a later update draws again.
  drawnVersion_ = codeVersion_;
  drawing_ = true;
  // Hidden while waiting; showCode decides it again from the answer.
  keyringNote_->hide();
  QCoro::connect(relay_.pairingQRCode(kCodeScale), this, [this](const QImage& image) {
    drawing_ = false;
    showCode(image);
  });
}

void PhoneRelaySection::showCode(const QImage& image) {
  // The note shows only for a null image while the relay reports a keyring failure; a null image
  // for any other reason just leaves the label empty and hidden.
  keyringNote_->setVisible(image.isNull() && relay_.keyringFailed());
  if (image.isNull()) {
    // Clearing leaves a null pixmap, so drawCode asks again next time.
    code_->clear();
    code_->hide();
    return;
  }
  // Modules are copied, never blended, so their edges stay sharp.
  const QSize shown = (QSizeF(image.size()) / kImageScale).toSize().boundedTo(QSize(kCodeFrame, kCodeFrame));
  QImage scaled = image.scaled(shown, Qt::KeepAspectRatio, Qt::FastTransformation);
  code_->setPixmap(QPixmap::fromImage(scaled));
  code_->show();
}

QImage PhoneRelaySection::shownCode() const {
  // Visibility is judged relative to this section, so this answers even while the section itself
  // is off screen.
  if (!pairing_->isVisibleTo(this) || code_->isHidden())
    return {};
  return code_->pixmap().toImage();
}

void PhoneRelaySection::askForNewCode() {
  // Only one dialog at a time; further clicks while it is open do nothing.
  if (dialog_)
    return;
  dialog_ = new QMessageBox(QMessageBox::Warning, settingsText("Make a new pairing code?"),
                            settingsText("Make a new pairing code?"), QMessageBox::NoButton, this);
  dialog_->setTextFormat(Qt::PlainText);
  dialog_->setInformativeText(
      settingsText("Phones paired with the old code stop showing your questions until they scan the new one."));
  QPushButton* make = dialog_->addButton(settingsText("Make a new code"), QMessageBox::DestructiveRole);
  dialog_->addButton(settingsText("Cancel"), QMessageBox::RejectRole);
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  // Any way of closing ends here; only the destructive button confirms, and dialog_ is cleared
  // either way so the next ask opens a new one.
  QObject::connect(dialog_, &QMessageBox::finished, this, [this, make] {
    const bool confirmed = dialog_ && dialog_->clickedButton() == make;
    dialog_ = nullptr;
    if (!confirmed)
      return;
    // A refused key leaves the old key and its code in place and shows the keyring note; a stored
    // one raises the version so update draws the code from the new key.
    QCoro::connect(relay_.resetKey(), this, [this](bool made) {
      if (!made) {
        keyringNote_->show();
        return;
      }
      ++codeVersion_;
      update();
    });
  });
  // open shows the dialog window-modal and returns at once; the answer comes through finished.
  dialog_->open();
}

}  // namespace pondrel
