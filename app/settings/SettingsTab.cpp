/*
 * Maps each SettingsTab to its stored raw name, English title key and toolbar symbol through one
 * table. entry indexes kTabs by the enum's integer value, so the rows must stay in enum order.
 * settingsTabFromRawValue instead scans every row and gives nullopt for text that matches none.
 */
#include "app/settings/SettingsTab.h"

#include "app/localization/L10n.h"

namespace pondrel {

namespace {

struct TabText {
  SettingsTab tab;
  std::string_view raw;
  std::string_view title;
  std::string_view symbol;
};

constexpr TabText kTabs[] = {
    {SettingsTab::general, "general", "General", "gearshape"},
    {SettingsTab::calendars, "calendars", "Calendars", "calendar"},
    {SettingsTab::alerts, "alerts", "Alerts", "bell.badge"},
    {SettingsTab::filters, "filters", "Filters", "line.3.horizontal.decrease.circle"},
    {SettingsTab::meetings, "meetings", "Meetings", "video"},
    {SettingsTab::appearance, "appearance", "Appearance", "paintpalette"},
    {SettingsTab::claude, "claude", "Claude and Codex", "text.bubble"},
    {SettingsTab::automation, "automation", "Automation", "wand.and.stars"},
    {SettingsTab::account, "account", "Account", "person.crop.circle"},
};

// For example, SettingsTab::meetings has value 4 and selects the fifth row; a value outside the
// nine rows has no row.
const TabText& entry(SettingsTab tab) { return kTabs[static_cast<std::size_t>(tab)]; }

}  // namespace

std::string_view rawValue(SettingsTab tab) { return entry(tab).raw; }

std::optional<SettingsTab> settingsTabFromRawValue(std::string_view text) {
  for (const TabText& tab : kTabs)
    if (tab.raw == text)
      return tab.tab;
  return std::nullopt;
}

std::string_view titleKey(SettingsTab tab) { return entry(tab).title; }

// Unlike titleKey, this sends the English title through L10n::text for the current language.
std::string title(SettingsTab tab) { return L10n::text(entry(tab).title); }

std::string_view symbolName(SettingsTab tab) { return entry(tab).symbol; }

}  // namespace pondrel
