#include "app/program/PendingServices.h"

namespace pondrel::PendingServices {

namespace {

class NoFocusFilter final : public FocusFilter {
public:
  FocusRule rule() const override { return {}; }
  void loadCurrent() override {}
};

class NoShortcuts final : public ShortcutRunning {
public:
  void run(const std::optional<std::string>&, Moment, const MeetingEvent&) override {}
  void run(const std::optional<std::string>&, const AttentionAlert&) override {}
  void runForLink(const std::optional<std::string>&, const Url&) override {}
};

class NoSlack final : public SlackStatusSetting {
public:
  bool isOn() const override { return false; }
  void setStatusOnJoin(Date) override {}
};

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

std::unique_ptr<FocusFilter> focus() { return std::make_unique<NoFocusFilter>(); }
std::unique_ptr<ShortcutRunning> shortcuts() { return std::make_unique<NoShortcuts>(); }
std::unique_ptr<SlackStatusSetting> slack() { return std::make_unique<NoSlack>(); }
std::unique_ptr<WidgetFeeding> widgetFeed() { return std::make_unique<NoWidgetFeed>(); }
std::unique_ptr<DeviceAccount> deviceAccount() { return std::make_unique<NoDeviceAccount>(); }
std::unique_ptr<PhoneRelaying> relay() { return std::make_unique<NoRelay>(); }
std::unique_ptr<SettingsWindow> settingsWindow() { return std::make_unique<NoSettingsWindow>(); }

}  // namespace pondrel::PendingServices
