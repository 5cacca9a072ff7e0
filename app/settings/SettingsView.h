#pragma once

#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"

#include <QColor>
#include <QString>
#include <QTime>

#include <optional>
#include <string>
#include <vector>

class QTimeEdit;

namespace pondrel {

class SettingsStore;
class SettingsSwitch;

/// The tables, labels and small rules the Calendars, Alerts, Filters and Meetings tabs share.
/// Every text goes through L10n; the tables are made once, in the language of their first use.
namespace SettingsView {

struct LeadChoice {
  std::string label;
  int seconds = 0;
  bool operator==(const LeadChoice&) const = default;
};

struct OptionalLeadChoice {
  std::string label;
  std::optional<int> seconds;
  bool operator==(const OptionalLeadChoice&) const = default;
};

/// 0, 30, 60, 120, 180, 300 and 600 seconds: the global lead and the calendar rules' leads.
const std::vector<LeadChoice>& leadTimes();
/// "Same as above" (none), then 300 ... 3600 seconds.
const std::vector<OptionalLeadChoice>& inPersonChoices();
/// 900, 600, 300 and 120 seconds, largest first.
const std::vector<LeadChoice>& headsUpChoices();
/// The system sounds, shown as they are.
const std::vector<std::string>& soundNames();
/// The Sound picker's value for the imported file.
inline constexpr const char* kCustomSoundTag = "::custom";

/// "%lld minutes" with the whole minutes.
std::string snoozeLabel(int seconds);
/// The lead-time wording for whole minutes, else "%lld seconds before".
std::string leadLabel(int seconds);
/// The text with its first character lower-cased.
std::string lowerFirst(const std::string& text);

/// "#" and exactly six hexadecimal digits give that colour; anything else gray.
QColor color(const std::optional<std::string>& hex);
/// "Banner only, 2 minutes before, joins by itself"; none for the default rule.
std::optional<std::string> ruleCaption(const CalendarRule& rule);

/// One titled group of the calendar list.
struct CalendarGroup {
  std::string title;
  std::vector<CalendarInfo> calendars;
  bool operator==(const CalendarGroup&) const = default;
};
/// Groups by source text in character-code order, "Other" titling the empty text; rows keep
/// the order given.
std::vector<CalendarGroup> calendarGroups(const std::vector<CalendarInfo>& calendars);

/// Heads-up leads with `seconds` added or removed, largest first.
std::vector<int> headsUpToggled(const std::vector<int>& current, int seconds, bool on);

/// The keyword list a typed text stands for: split at ",", pieces trimmed of spaces and tabs,
/// empty pieces dropped, order and duplicates kept.
std::vector<std::string> keywords(const std::string& typed);
/// The list as the field shows it when it appears.
std::string keywordsText(const std::vector<std::string>& keywords);

/// One weekday button: the very short and the full name, and the weekday number (1 Sunday).
struct Day {
  QString label;
  QString name;
  int number = 0;
};
/// Monday first, in the locale current at first use.
const std::vector<Day>& days();

/// Minutes since midnight as a time of day; the current time when out of range.
QTime timeOfDay(int minutes);
int minutesOfDay(const QTime& time);
/// Shows the field's time in `edit` and writes every change of the edit back to the store.
/// The owner calls `showTime` again after the store changes.
void timeBinding(QTimeEdit& edit, SettingsStore& store, int AlertSettings::*field);
void showTime(QTimeEdit& edit, int minutes);
/// Writes every flip of the switch back to the store. The owner shows the field in the switch.
void switchBinding(SettingsSwitch& box, SettingsStore& store, bool AlertSettings::*field);

}  // namespace SettingsView
}  // namespace pondrel
