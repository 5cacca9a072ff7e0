#pragma once

#include "core/base/Json.h"
#include "core/model/TextEnum.h"

#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// How a due alert of a calendar is shown.
enum class CalendarAlertStyle { fullScreen, bannerOnly };
inline constexpr TextEnumTable<CalendarAlertStyle, 2> kCalendarAlertStyleTexts{{{
    {CalendarAlertStyle::fullScreen, "fullScreen"},
    {CalendarAlertStyle::bannerOnly, "bannerOnly"},
}}};
constexpr std::string_view toText(CalendarAlertStyle value) { return kCalendarAlertStyleTexts.text(value); }

/// Which displays a takeover covers.
enum class TakeoverScreens { all, main, pointer };
inline constexpr TextEnumTable<TakeoverScreens, 3> kTakeoverScreensTexts{{{
    {TakeoverScreens::all, "all"},
    {TakeoverScreens::main, "main"},
    {TakeoverScreens::pointer, "pointer"},
}}};
constexpr std::string_view toText(TakeoverScreens value) { return kTakeoverScreensTexts.text(value); }

/// The colour theme of every alert surface and the panel.
enum class Look { ember, harbor, moss, plum, graphite };
inline constexpr TextEnumTable<Look, 5> kLookTexts{{{
    {Look::ember, "ember"},
    {Look::harbor, "harbor"},
    {Look::moss, "moss"},
    {Look::plum, "plum"},
    {Look::graphite, "graphite"},
}}};
constexpr std::string_view toText(Look value) { return kLookTexts.text(value); }
/// "Ember", "Harbor", "Moss", "Plum", "Graphite".
std::string_view displayName(Look look);

/// What the tray item shows beside its icon.
enum class MenuBarDisplay { countdown, titleAndCountdown, iconOnly };
inline constexpr TextEnumTable<MenuBarDisplay, 3> kMenuBarDisplayTexts{{{
    {MenuBarDisplay::countdown, "countdown"},
    {MenuBarDisplay::titleAndCountdown, "titleAndCountdown"},
    {MenuBarDisplay::iconOnly, "iconOnly"},
}}};
constexpr std::string_view toText(MenuBarDisplay value) { return kMenuBarDisplayTexts.text(value); }

/// A per-calendar override; a calendar without a stored rule has the default one.
struct CalendarRule {
  CalendarAlertStyle style = CalendarAlertStyle::fullScreen;
  /// Seconds before start of the full-screen alert; none means the global lead applies.
  std::optional<int> leadTimeSeconds;
  bool autoJoin = false;

  bool isDefault() const { return style == CalendarAlertStyle::fullScreen && !leadTimeSeconds && !autoJoin; }
  bool operator==(const CalendarRule&) const = default;
};

/// "style" never fails (anything unreadable is fullScreen); a mistyped "leadTimeSeconds" or
/// "autoJoin" fails the rule.
bool fromJson(const Json& value, CalendarRule& out);
Json toJson(const CalendarRule& rule);

/// The sound an alert plays: a named system sound or an imported sound file. Never stored.
struct AlertSoundChoice {
  enum class Kind { system, custom };
  Kind kind = Kind::system;
  /// The system sound's name, or the imported file's name.
  std::string name;

  static AlertSoundChoice system(std::string name) { return {Kind::system, std::move(name)}; }
  static AlertSoundChoice custom(std::string file) { return {Kind::custom, std::move(file)}; }
  bool operator==(const AlertSoundChoice&) const = default;
};

}  // namespace pondrel
