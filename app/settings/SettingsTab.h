#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// The tabs of the settings window, in toolbar order. The raw value names the tab in the
/// toolbar and is what "settingsLastTab" stores.
enum class SettingsTab { general, calendars, alerts, filters, meetings, appearance, claude, automation, account };

inline constexpr std::array<SettingsTab, 9> allSettingsTabs = {
    SettingsTab::general, SettingsTab::calendars,  SettingsTab::alerts,
    SettingsTab::filters, SettingsTab::meetings,   SettingsTab::appearance,
    SettingsTab::claude,  SettingsTab::automation, SettingsTab::account};

/// "general", "calendars", … as stored.
std::string_view rawValue(SettingsTab tab);
/// The tab whose raw value is exactly `text` (case matters), or none.
std::optional<SettingsTab> settingsTabFromRawValue(std::string_view text);
/// The English title, the key of its localized form: "General", "Claude and Codex", …
std::string_view titleKey(SettingsTab tab);
/// The localized title.
std::string title(SettingsTab tab);
/// The name of the symbol the toolbar shows for the tab.
std::string_view symbolName(SettingsTab tab);

}  // namespace pondrel
