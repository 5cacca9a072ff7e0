#pragma once

#include "core/model/AlertSettings.h"
#include "platform/session/LoginItem.h"
#include "platform/system/Defaults.h"
#include "platform/system/Installation.h"

#include <QObject>

#include <functional>
#include <optional>

namespace pondrel {

/// The one owner of the user's `AlertSettings` for the whole run, on the main thread. It
/// loads the value from the defaults key "alertSettings" when made, and every assignment
/// stores the value, hands its look to `useLook`, writes the whole JSON back and emits
/// `settingsChanged` once, even when the value equals the old one. It also owns "Open at
/// login" and the rule that turns it on after the first launch of an installed copy.
class SettingsStore : public QObject {
  Q_OBJECT

public:
  static constexpr const char* settingsKey = "alertSettings";
  /// Where stored settings that do not decode are copied at load, before anything overwrites them.
  static constexpr const char* unreadableSettingsKey = "alertSettingsUnreadable";
  static constexpr const char* launchAtLoginAppliedKey = "launchAtLoginDefaultApplied";

  /// Makes a look current on the surfaces (the program passes the theme's): called with the
  /// loaded look when the store is made, and with the look of each assignment before the value
  /// is written or anyone hears of it, so no listener draws with the old look.
  using LookUser = std::function<void(Look)>;

  /// Unreadable stored settings give the defaults and stay stored until the first assignment;
  /// a copy of them is kept under `unreadableSettingsKey`.
  SettingsStore(Defaults& defaults, LoginItem& loginItem, LookUser useLook = {}, QObject* parent = nullptr);

  const AlertSettings& settings() const { return settings_; }
  void setSettings(AlertSettings settings);

  /// Set by picture jobs so the switch shows a fixed state; `launchAtLogin()` then reports it.
  std::optional<bool> launchAtLoginPreview;

  bool launchAtLogin() const;
  /// Records that the user decided, then turns the login item on or off; a failure is
  /// ignored and the switch shows what the system reports afterwards.
  void setLaunchAtLogin(bool on);

  /// The first-launch rule: once, for an installed copy, turns open-at-login on. When the
  /// item does not come on, the rule tries again at the next launch.
  void turnOnLaunchAtLoginByDefault(const Installation& installation);

signals:
  /// After each assignment, with the assigned value.
  void settingsChanged(const pondrel::AlertSettings& settings);
  /// When what `launchAtLogin()` reports may have changed.
  void launchAtLoginChanged();

private:
  void save();

  Defaults& defaults_;
  LoginItem& loginItem_;
  LookUser useLook_;
  AlertSettings settings_;
};

}  // namespace pondrel
