/*
 * Builds the General settings page from three sections: a startup switch tied to the settings
 * store, rows from the shortcut factory, and an updates section driven by the SettingsUpdates
 * hooks. Flipping a switch writes to the store or to the updater. Store signals, the updater's
 * watch callback and each showing of the page call refresh, which copies state back into the
 * widgets with their signals blocked, so copying never writes back. No other update hook is called
 * unless isAvailable says yes.
 */
#include "app/settings/GeneralTab.h"

#include "app/localization/L10n.h"
#include "app/localization/SettingsText.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace pondrel {

GeneralTab::GeneralTab(SettingsStore& store, const ShortcutRowsFactory& makeShortcutRows, SettingsUpdates updates,
                       QWidget* parent)
    : SettingsPage(parent), store_(store), updatesHooks_(std::move(updates)) {
  auto* startup = new SettingsSection(settingsText("Startup"));
  openAtLogin_ = new SettingsSwitch;
  startup->addRow(new SettingsRow(settingsText("Open at login"), openAtLogin_));
  startup->setFooter(
      settingsText("Pondrel starts when you log in, so no meeting slips by. Turn this off to start it yourself."));
  // The store then emits launchAtLoginChanged, and refresh sets the switch under a blocker, so
  // this round trip does not fire toggled again.
  connect(openAtLogin_, &SettingsSwitch::toggled, this, [this](bool on) { store_.setLaunchAtLogin(on); });
  connect(&store_, &SettingsStore::launchAtLoginChanged, this, &GeneralTab::refresh);
  addSection(startup);

  shortcuts_ = new SettingsSection(settingsText("Keyboard shortcuts"));
  if (makeShortcutRows)
    for (QWidget* row : makeShortcutRows())
      shortcuts_->addRow(row);
  shortcuts_->setFooter(
      settingsText("These work in any app. Click a shortcut, then press the new keys. Join opens a "
                   "meeting that starts in the next 15 minutes or is under way. Pause lasts 1 hour."));
  addSection(shortcuts_);

  updates_ = new SettingsSection(settingsText("Updates"));
  automatic_ = new SettingsSwitch;
  automaticRow_ = new SettingsRow(settingsText("Check for updates automatically"), automatic_);
  updates_->addRow(automaticRow_);
  connect(automatic_, &SettingsSwitch::toggled, this, [this](bool on) {
    // Availability is checked on each flip because the controller can appear after the tab is
    // built; without a setter the flip changes only the switch.
    if (updatesHooks_.isAvailable() && updatesHooks_.setAutomaticallyChecks)
      updatesHooks_.setAutomaticallyChecks(on);
  });
  checkButton_ = new QPushButton(settingsText("Check for updates"));
  // An empty version leaves only the translated "Version " text in the row.
  versionRow_ = new SettingsRow(QString::fromStdString(L10n::text("Version ") + updatesHooks_.version), checkButton_);
  updates_->addRow(versionRow_);
  checkOutcome_ = new QLabel;
  checkOutcome_->setTextFormat(Qt::PlainText);
  checkOutcome_->setWordWrap(true);
  checkOutcome_->setForegroundRole(QPalette::PlaceholderText);
  checkOutcome_->hide();
  updates_->addRow(checkOutcome_);
  connect(checkButton_, &QPushButton::clicked, this, [this] {
    if (!updatesHooks_.isAvailable() || !updatesHooks_.check)
      return;
    // Stays disabled until the check's callback runs, so a second check cannot start while one is
    // pending.
    checkButton_->setEnabled(false);
    // The guard becomes null if the tab is destroyed before the check reports, and the callback
    // then touches no widget.
    QPointer<GeneralTab> self(this);
    updatesHooks_.check([self](const std::string& outcome) {
      if (!self)
        return;
      self->checkButton_->setEnabled(true);
      self->checkOutcome_->setText(SectionText::bounded(outcome));
      // An empty outcome hides the label rather than showing a blank line under the button.
      self->checkOutcome_->setVisible(!outcome.empty());
    });
  });
  updates_->setFooter(settingsText("Your calendar never leaves this computer."));
  addSection(updates_);
  // The tab is passed as receiver, so refresh runs after every finished check only while this tab
  // lives.
  if (updatesHooks_.watch)
    updatesHooks_.watch(this, [this] { refresh(); });

  // Runs last because refresh reads every widget made above.
  refresh();
}

void GeneralTab::refresh() {
  {
    QSignalBlocker blocker(openAtLogin_);
    openAtLogin_->setChecked(store_.launchAtLogin());
  }
  // Without a controller the automatic row, the button and any outcome are hidden, while the
  // version row stays.
  bool available = updatesHooks_.isAvailable();
  automaticRow_->setVisible(available);
  checkButton_->setVisible(available);
  if (!available)
    checkOutcome_->hide();
  // A newer release any check found, the panel's included, shows each time the tab is read.
  // Its version is the feed's word, bounded like a name.
  std::string news = available && updatesHooks_.news ? updatesHooks_.news() : std::string();
  // News only overwrites and shows the label; empty news leaves a user-started check's sentence in
  // place.
  if (!news.empty()) {
    checkOutcome_->setText(SectionText::bounded(news));
    checkOutcome_->show();
  }
  if (available && updatesHooks_.automaticallyChecks) {
    QSignalBlocker blocker(automatic_);
    automatic_->setChecked(updatesHooks_.automaticallyChecks());
  }
}

// Each showing rereads the store and the updater.
void GeneralTab::showEvent(QShowEvent* event) {
  // The updater may have started since the window was made.
  refresh();
  // The base event is forwarded after the widgets hold fresh values.
  SettingsPage::showEvent(event);
}

}  // namespace pondrel
