/*
 * Owns the settings window, which is built on the first show from the SettingsWindowParts hooks,
 * and forwards refresh and reload requests to those hooks. makeWindow makes one page per tab and
 * stores it at the tab's enum index. Four tabs come from the makeTab factory, and any CalendarsTab
 * among them is connected to reload_, which refreshCalendars and each show bump. show restores the
 * last tab from Defaults and records later selections there.
 */
#include "app/settings/SettingsWindowController.h"

#include "app/settings/AccountTab.h"
#include "app/settings/AppearanceTab.h"
#include "app/settings/AutomationTab.h"
#include "app/settings/CalendarsTab.h"
#include "app/settings/ClaudeTab.h"
#include "app/settings/GeneralTab.h"
#include "app/settings/SettingsWindowView.h"
#include "platform/system/Defaults.h"

#include <QGuiApplication>
#include <QScreen>

namespace pondrel {

SettingsWindowController::SettingsWindowController(SettingsStore& store, Defaults& defaults, SettingsWindowParts parts)
    : store_(store), defaults_(defaults), parts_(std::move(parts)) {}

SettingsWindowController::~SettingsWindowController() = default;

std::unique_ptr<SettingsWindowView> SettingsWindowController::makeWindow() {
  // Starts all null, so a tab whose factory is missing or returns null leaves its slot null.
  std::array<QWidget*, 9> pages{};
  for (SettingsTab tab : allSettingsTabs) {
    QWidget* page = nullptr;
    switch (tab) {
    case SettingsTab::general:
      page = new GeneralTab(store_, parts_.makeShortcutRows, parts_.updates);
      break;
    case SettingsTab::appearance:
      page = new AppearanceTab(store_);
      break;
    case SettingsTab::claude:
      page = new ClaudeTab(store_, parts_.makePhoneRelaySection ? parts_.makePhoneRelaySection() : nullptr);
      break;
    case SettingsTab::automation:
      page = new AutomationTab(store_, parts_.listShortcuts, parts_.sampleShortcutNames);
      break;
    case SettingsTab::account:
      page = new AccountTab(parts_.makeSignInSection ? parts_.makeSignInSection() : nullptr);
      break;
    case SettingsTab::calendars:
    case SettingsTab::alerts:
    case SettingsTab::filters:
    case SettingsTab::meetings:
      page = parts_.makeTab ? parts_.makeTab(tab) : nullptr;
      // Only a page that is a CalendarsTab is connected to reload_; the connection ends when that
      // page is destroyed.
      if (auto* calendarsPage = dynamic_cast<CalendarsTab*>(page))
        QObject::connect(&reload_, &CalendarReload::changed, calendarsPage,
                         [calendarsPage] { calendarsPage->reload(); });
      break;
    }
    pages[static_cast<std::size_t>(tab)] = page;
  }
  return std::make_unique<SettingsWindowView>(pages);
}

void SettingsWindowController::show() {
  if (!window_) {
    auto window = makeWindow();
    // A missing stored text, or one naming no tab, leaves the view's own initial selection.
    if (auto stored = defaults_.text(lastTabKey))
      if (auto tab = settingsTabFromRawValue(*stored))
        window->select(*tab);
    // Installed after the stored tab is chosen, so restoring it writes nothing back.
    window->onSelect = [this](SettingsTab tab) { defaults_.setText(lastTabKey, rawValue(tab)); };
    // Centres the frame on the primary screen's available area; without a screen the position is
    // left as it is.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
      QRect frame = window->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      window->move(frame.topLeft());
    }
    window_ = std::move(window);
  }
  // These reloads run on every show, not only the first, so a reopened window shows current
  // accounts, calendars and sign-in.
  reloadAccounts();
  if (parts_.refreshCalendars)
    parts_.refreshCalendars();
  reloadSignIn();
  // Bumped after refreshCalendars, as in refreshCalendars below, so the calendar page's reload
  // follows the refreshed calendars.
  reload_.bump();
  if (parts_.activate)
    parts_.activate();
  // Raising and activating bring an already open window to the front as well.
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void SettingsWindowController::refreshCalendars() {
  if (parts_.refreshCalendars)
    parts_.refreshCalendars();
  reload_.bump();
}

void SettingsWindowController::reloadAccounts() {
  if (parts_.reloadAccounts)
    parts_.reloadAccounts();
}

void SettingsWindowController::reloadSignIn() {
  if (parts_.reloadSignIn)
    parts_.reloadSignIn();
}

}  // namespace pondrel
