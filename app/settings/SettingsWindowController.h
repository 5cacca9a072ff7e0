#pragma once

#include "app/settings/CalendarReload.h"
#include "app/settings/SettingsTab.h"
#include "app/settings/SettingsUpdates.h"
#include "app/settings/SettingsWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace pondrel {

class Defaults;
class SettingsStore;
class SettingsWindowView;

/// What the settings window reaches through the composition root: the models of the calendar
/// accounts, the calendar links and the sign-in, the sections built over them, and the tabs
/// built elsewhere. Every member may be left empty.
struct SettingsWindowParts {
  /// `accountsModel.reload()`.
  std::function<void()> reloadAccounts;
  /// `signInModel.reload()`.
  std::function<void()> reloadSignIn;
  /// Copies the calendar-link source's subscriptions and problems into its model; the
  /// controller bumps the reload counter itself.
  std::function<void()> refreshCalendars;
  /// The user's shortcut names (the shortcut runner's list); run on another thread.
  std::function<std::vector<std::string>()> listShortcuts;
  /// Shown instead of asking for the list, by the picture jobs.
  std::optional<std::vector<std::string>> sampleShortcutNames;
  SettingsUpdates updates;
  /// The rows of the General tab's hot keys; none leaves the section without rows.
  std::function<std::vector<QWidget*>()> makeShortcutRows;
  /// The page of Calendars, Alerts, Filters or Meetings; null or none gives an empty page.
  std::function<QWidget*(SettingsTab)> makeTab;
  /// The phone relay section of the Claude and Codex tab; null or none when there is no relay.
  std::function<QWidget*()> makePhoneRelaySection;
  /// The sign-in section of the Account tab.
  std::function<QWidget*()> makeSignInSection;
  /// Brings the application forward before the window is raised.
  std::function<void()> activate;
};

/// Owns the settings window for the whole run: makes it on the first `show()` at the tab
/// stored under "settingsLastTab", stores each tab the user chooses there, reloads the models
/// on every `show()` and counts the requests to read the calendars again. Main thread.
class SettingsWindowController final : public SettingsWindow {
public:
  static constexpr const char* lastTabKey = "settingsLastTab";

  /// `defaults` holds "settingsLastTab"; the references must outlive the controller.
  SettingsWindowController(SettingsStore& store, Defaults& defaults, SettingsWindowParts parts);
  ~SettingsWindowController() override;

  void show() override;
  void refreshCalendars() override;
  void reloadAccounts() override;
  void reloadSignIn() override;

  /// The counter the calendar views watch; the accounts' and links' models bump it after a
  /// change they made.
  CalendarReload& reload() { return reload_; }
  /// The window, once the first `show()` made it.
  SettingsWindowView* window() const { return window_.get(); }

  /// Makes the window as `show()` would, without storing it: for pictures.
  std::unique_ptr<SettingsWindowView> makeWindow();

private:
  SettingsStore& store_;
  Defaults& defaults_;
  SettingsWindowParts parts_;
  CalendarReload reload_;
  std::unique_ptr<SettingsWindowView> window_;
};

}  // namespace pondrel
