#pragma once

namespace pondrel {

/// The settings window (`SettingsWindowController`) and the models it keeps without a window.
class SettingsWindow {
public:
  virtual ~SettingsWindow() = default;
  virtual void show() = 0;
  /// Re-reads the subscribed calendars and redraws the calendar list.
  virtual void refreshCalendars() = 0;
  /// Reloads the connected calendar accounts (`accountsModel.reload()`).
  virtual void reloadAccounts() = 0;
  /// Reloads the product-account sign-in (`signInModel.reload()`).
  virtual void reloadSignIn() = 0;
};

}  // namespace pondrel
