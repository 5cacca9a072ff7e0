#pragma once

#include "app/settings/SettingsPage.h"

namespace pondrel {

class SettingsSection;
class SettingsStore;
class SettingsSwitch;

/// The Claude and Codex tab: whether coding agents' questions alert, whether the chat in front
/// of the user takes over too, and the phone relay section when the program has a relay.
class ClaudeTab final : public SettingsPage {
  Q_OBJECT

public:
  /// `phoneRelaySection` is placed below the tab's own section; none leaves it out.
  ClaudeTab(SettingsStore& store, QWidget* phoneRelaySection = nullptr, QWidget* parent = nullptr);

  SettingsSwitch* alertsSwitch() const { return alerts_; }
  SettingsSwitch* takeoverSwitch() const { return takeover_; }
  SettingsSection* section() const { return section_; }
  QWidget* phoneRelaySection() const { return relay_; }

  void refresh();

private:
  SettingsStore& store_;
  SettingsSection* section_ = nullptr;
  SettingsSwitch* alerts_ = nullptr;
  SettingsSwitch* takeover_ = nullptr;
  QWidget* relay_ = nullptr;
};

}  // namespace pondrel
