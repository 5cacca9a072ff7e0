#pragma once

#include "app/links/MeetingLinkLaunching.h"
#include "app/settings/FormTab.h"

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace pondrel {

class SettingsSwitch;

struct AlertSettings;
class SettingsStore;

/// What joining a meeting opens and pauses, the "Running late" button, and the Slack status.
class MeetingsTab : public FormTab {
public:
  /// The installed browsers, read each time the browser picker is shown.
  using BrowserList = std::function<std::vector<MeetingLinkLaunching::Browser>()>;

  /// `slackSection` is placed after the tab's own sections; null places nothing.
  MeetingsTab(SettingsStore& store, BrowserList browsers, QWidget* slackSection, QWidget* parent = nullptr);

  QComboBox* browserPicker() const { return browserPicker_; }
  QLineEdit* messageField() const { return message_; }
  /// Reads the installed browsers again, as each showing of the tab does.
  void refreshBrowsers();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void display(const AlertSettings& settings);
  void fillBrowserPicker(const AlertSettings& settings);

  SettingsStore& store_;
  BrowserList readBrowsers_;
  std::vector<MeetingLinkLaunching::Browser> browsers_;
  SettingsSwitch* zoom_;
  SettingsSwitch* teams_;
  QComboBox* browserPicker_;
  SettingsSwitch* pauseMedia_;
  SettingsSwitch* runningLate_;
  QLineEdit* message_;
};

}  // namespace pondrel
