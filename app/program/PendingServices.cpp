#include "app/program/PendingServices.h"

namespace pondrel::PendingServices {

namespace {

class NoHotKeys final : public GlobalShortcutKeys {};

class NoWidgetFeed final : public WidgetFeeding {
public:
  void update(const std::vector<MeetingEvent>&, bool, std::optional<Date>, Date) override {}
};

class NoDeviceAccount final : public DeviceAccount {};

class NoRelay final : public PhoneRelaying {
public:
  bool shouldForward(const AttentionAlert&) override { return false; }
  void forwardAlert(const AttentionAlert&) override {}
  void forwardResolve(const std::string&) override {}
};

class NoSettingsWindow final : public SettingsWindow {
public:
  void show() override {}
  void refreshCalendars() override {}
  void reloadAccounts() override {}
  void reloadSignIn() override {}
};

}  // namespace

std::unique_ptr<GlobalShortcutKeys> hotKeys() { return std::make_unique<NoHotKeys>(); }
std::unique_ptr<WidgetFeeding> widgetFeed() { return std::make_unique<NoWidgetFeed>(); }
std::unique_ptr<DeviceAccount> deviceAccount() { return std::make_unique<NoDeviceAccount>(); }
std::unique_ptr<PhoneRelaying> relay() { return std::make_unique<NoRelay>(); }
std::unique_ptr<SettingsWindow> settingsWindow() { return std::make_unique<NoSettingsWindow>(); }

}  // namespace pondrel::PendingServices
