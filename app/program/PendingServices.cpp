/*
 * Hands the coordinator a settings window on which showing and every reload do nothing.
 */
#include "app/program/PendingServices.h"

namespace pondrel::PendingServices {

namespace {

class NoSettingsWindow final : public SettingsWindow {
public:
  void show() override {}
  void refreshCalendars() override {}
  void reloadAccounts() override {}
  void reloadSignIn() override {}
};

}  // namespace

std::unique_ptr<SettingsWindow> settingsWindow() { return std::make_unique<NoSettingsWindow>(); }

}  // namespace pondrel::PendingServices
