#include "app/state/SettingsStore.h"

#include "platform/system/SystemLog.h"

namespace pondrel {

namespace {

AlertSettings loadSettings(Defaults& defaults) {
  auto stored = defaults.text(SettingsStore::settingsKey);
  if (!stored)
    return {};
  std::optional<AlertSettings> decoded;
  if (auto value = json::parse(*stored))
    decoded = decodeAlertSettings(*value);
  if (decoded)
    return *decoded;
  // The first change writes the defaults over the stored value, so a single value of the
  // wrong type would lose every setting; the bytes are kept aside for whoever looks later.
  defaults.setText(SettingsStore::unreadableSettingsKey, *stored);
  SystemLog::write(
      "The stored settings could not be read; they are kept under alertSettingsUnreadable and the "
      "defaults are used.");
  return {};
}

}  // namespace

SettingsStore::SettingsStore(Defaults& defaults, LoginItem& loginItem, LookUser useLook, QObject* parent)
    : QObject(parent), defaults_(defaults), loginItem_(loginItem), useLook_(std::move(useLook)),
      settings_(loadSettings(defaults)) {
  if (useLook_)
    useLook_(settings_.look);
}

void SettingsStore::setSettings(AlertSettings settings) {
  settings_ = std::move(settings);
  if (useLook_)
    useLook_(settings_.look);
  save();
  emit settingsChanged(settings_);
}

void SettingsStore::save() {
  // Texts that are not UTF-8 are written with replacement characters rather than not at all.
  defaults_.setText(settingsKey, toJson(settings_).dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool SettingsStore::launchAtLogin() const {
  if (launchAtLoginPreview)
    return *launchAtLoginPreview;
  return loginItem_.isEnabled();
}

void SettingsStore::setLaunchAtLogin(bool on) {
  defaults_.setFlag(launchAtLoginAppliedKey, true);
  if (on)
    loginItem_.enable();
  else
    loginItem_.disable();
  emit launchAtLoginChanged();
}

void SettingsStore::turnOnLaunchAtLoginByDefault(const Installation& installation) {
  if (defaults_.flag(launchAtLoginAppliedKey) || !installation.isInstalledCopy())
    return;
  if (!loginItem_.isEnabled())
    loginItem_.enable();
  if (!loginItem_.isEnabled())
    return;
  defaults_.setFlag(launchAtLoginAppliedKey, true);
  emit launchAtLoginChanged();
}

}  // namespace pondrel
