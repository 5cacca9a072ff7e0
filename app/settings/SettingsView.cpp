/*
 * Shared helpers for the settings tabs: choice tables built on first call, label wording, parsing
 * of colours, keywords and times, and bindings from widgets to the settings store. The tables are
 * function-local statics, so their labels keep the language that was current at the first call.
 * Each binding copies the whole AlertSettings, changes one member through a member pointer and
 * writes it back through setSettings on every widget change. Showing store values in the widgets
 * is left to the caller.
 */
#include "app/settings/SettingsView.h"

#include "app/localization/L10n.h"
#include "app/localization/Wording.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SettingsSwitch.h"

#include <QLocale>
#include <QObject>
#include <QTimeEdit>

#include <algorithm>
#include <functional>

namespace pondrel::SettingsView {
namespace {

std::vector<LeadChoice> leadChoices(std::initializer_list<int> seconds) {
  std::vector<LeadChoice> choices;
  for (int value : seconds)
    choices.push_back({Wording::leadTime(value), value});
  return choices;
}

// Only ASCII digits and letters a to f in either case pass.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

const std::vector<LeadChoice>& leadTimes() {
  static const std::vector<LeadChoice> table = leadChoices({0, 30, 60, 120, 180, 300, 600});
  return table;
}

const std::vector<OptionalLeadChoice>& inPersonChoices() {
  static const std::vector<OptionalLeadChoice> table = [] {
    // The nullopt entry leads the table, and the six timed leads follow it.
    std::vector<OptionalLeadChoice> choices{{L10n::text("Same as above"), std::nullopt}};
    for (const LeadChoice& choice : leadChoices({300, 600, 900, 1800, 2700, 3600}))
      choices.push_back({choice.label, choice.seconds});
    return choices;
  }();
  return table;
}

const std::vector<LeadChoice>& headsUpChoices() {
  static const std::vector<LeadChoice> table = leadChoices({900, 600, 300, 120});
  return table;
}

const std::vector<std::string>& soundNames() {
  static const std::vector<std::string> names{"Glass", "Ping", "Hero", "Funk", "Submarine", "Basso", "Blow", "Pop"};
  return names;
}

// Integer division drops the remainder, so 90 seconds reads as 1 minute.
std::string snoozeLabel(int seconds) { return L10n::format("%lld minutes", {static_cast<long long>(seconds / 60)}); }

std::string leadLabel(int seconds) {
  // 120 seconds uses the shared lead wording; 90 seconds falls through to "90 seconds before".
  if (seconds % 60 == 0)
    return Wording::leadTime(seconds);
  return L10n::format("%lld seconds before", {static_cast<long long>(seconds)});
}

std::string lowerFirst(const std::string& text) {
  QString shown = QString::fromStdString(text);
  if (shown.isEmpty())
    return text;
  // A letter outside the basic plane takes two code units; lower-case the whole character.
  qsizetype length = shown.at(0).isHighSurrogate() && shown.size() > 1 ? 2 : 1;
  return (shown.left(length).toLower() + shown.mid(length)).toStdString();
}

QColor color(const std::optional<std::string>& hex) {
  // Anything but "#" followed by six hex digits returns gray before stoul runs, so stoul only sees
  // six valid digits.
  if (!hex || hex->size() != 7 || (*hex)[0] != '#' || !std::all_of(hex->begin() + 1, hex->end(), isHexDigit))
    return QColor(Qt::gray);
  unsigned value = std::stoul(hex->substr(1), nullptr, 16);
  // For "#1A2B3C" the value is 0x1A2B3C, giving red 0x1A, green 0x2B and blue 0x3C.
  return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::optional<std::string> ruleCaption(const CalendarRule& rule) {
  std::vector<std::string> parts;
  if (rule.style == CalendarAlertStyle::bannerOnly)
    parts.push_back(L10n::text("Banner only"));
  if (rule.leadTimeSeconds) {
    std::string label = leadLabel(*rule.leadTimeSeconds);
    // Only the first part keeps its capital: "Banner only" followed by a lead gives the lead in
    // lower case; an empty label is kept as it is.
    parts.push_back(parts.empty() || label.empty() ? label : lowerFirst(label));
  }
  if (rule.autoJoin) {
    std::string label = L10n::text("Joins by itself");
    parts.push_back(parts.empty() ? label : lowerFirst(label));
  }
  // The default style with no lead and no auto-join has no caption.
  if (parts.empty())
    return std::nullopt;
  std::string caption = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i)
    caption += ", " + parts[i];
  return caption;
}

std::vector<CalendarGroup> calendarGroups(const std::vector<CalendarInfo>& calendars) {
  std::vector<std::string> sources;
  for (const CalendarInfo& info : calendars)
    sources.push_back(info.sourceTitle);
  std::sort(sources.begin(), sources.end());
  // Sorting first makes duplicates adjacent for unique, so each source gets one group; the empty
  // source sorts first, so "Other" heads the list.
  sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
  std::vector<CalendarGroup> groups;
  for (const std::string& source : sources) {
    // Each group rescans the whole input, so its calendars keep their given order.
    CalendarGroup group{source.empty() ? L10n::text("Other") : source, {}};
    for (const CalendarInfo& info : calendars)
      if (info.sourceTitle == source)
        group.calendars.push_back(info);
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<int> headsUpToggled(const std::vector<int>& current, int seconds, bool on) {
  std::vector<int> result;
  // Removing before adding means switching on a lead that is already present still leaves one
  // copy.
  std::copy_if(current.begin(), current.end(), std::back_inserter(result), [&](int s) { return s != seconds; });
  if (on)
    result.push_back(seconds);
  // For {600, 120} with 300 switched on, the result is {600, 300, 120}.
  std::sort(result.begin(), result.end(), std::greater<>());
  return result;
}

std::vector<std::string> keywords(const std::string& typed) {
  std::vector<std::string> result;
  std::size_t start = 0;
  // The loop runs while start is at most the size, so a text ending in a comma still gets a final,
  // empty piece, which is dropped; an empty text gives an empty list.
  while (start <= typed.size()) {
    std::size_t comma = typed.find(',', start);
    std::string piece = typed.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t first = piece.find_first_not_of(" \t");
    if (first != std::string::npos)
      result.push_back(piece.substr(first, piece.find_last_not_of(" \t") - first + 1));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return result;
}

std::string keywordsText(const std::vector<std::string>& keywords) {
  std::string text;
  for (const std::string& keyword : keywords)
    text += (text.empty() ? "" : ", ") + keyword;
  return text;
}

const std::vector<Day>& days() {
  static const std::vector<Day> table = [] {
    QLocale locale = L10n::qLocale();
    std::vector<Day> result;
    // Qt counts Monday as 1 and Sunday as 7; the settings count Sunday as 1.
    for (int qtDay = 1; qtDay <= 7; ++qtDay)
      result.push_back(
          {locale.dayName(qtDay, QLocale::NarrowFormat), locale.dayName(qtDay, QLocale::LongFormat), qtDay % 7 + 1});
    return result;
  }();
  return table;
}

QTime timeOfDay(int minutes) {
  // 1439 is 23:59; any value outside 0 to 1439 shows the current time.
  if (minutes < 0 || minutes > 1439)
    return QTime::currentTime();
  return QTime(minutes / 60, minutes % 60);
}

// An invalid time is stored as 0.
int minutesOfDay(const QTime& time) { return time.isValid() ? time.hour() * 60 + time.minute() : 0; }

void showTime(QTimeEdit& edit, int minutes) {
  // Blocking timeChanged keeps showing a value from writing it back through timeBinding.
  QSignalBlocker blocker(edit);
  edit.setTime(timeOfDay(minutes));
}

void timeBinding(QTimeEdit& edit, SettingsStore& store, int AlertSettings::*field) {
  edit.setDisplayFormat(QStringLiteral("HH:mm"));
  showTime(edit, store.settings().*field);
  // The edit is the connection context, so the connection ends with the edit; the store is
  // captured by reference and must outlive it.
  QObject::connect(&edit, &QTimeEdit::timeChanged, &edit, [&store, field](const QTime& time) {
    AlertSettings settings = store.settings();
    settings.*field = minutesOfDay(time);
    store.setSettings(settings);
  });
}

void switchBinding(SettingsSwitch& box, SettingsStore& store, bool AlertSettings::*field) {
  // Like timeBinding, the switch is the context, and the referenced store must outlive the switch.
  QObject::connect(&box, &SettingsSwitch::toggled, &box, [&store, field](bool on) {
    AlertSettings settings = store.settings();
    settings.*field = on;
    store.setSettings(settings);
  });
}

}  // namespace pondrel::SettingsView
