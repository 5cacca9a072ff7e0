/*
 * Gives each look its display name, and stores a per-calendar rule as JSON.
 */
#include "core/model/SettingsValues.h"

namespace pondrel {

std::string_view displayName(Look look) {
  switch (look) {
  case Look::ember:
    return "Ember";
  case Look::harbor:
    return "Harbor";
  case Look::moss:
    return "Moss";
  case Look::plum:
    return "Plum";
  case Look::graphite:
    return "Graphite";
  }
  // Reached only for a value outside the named looks, which falls back to the first look's name.
  return "Ember";
}

bool fromJson(const Json& value, CalendarRule& out) {
  JsonObjectReader reader(value);
  CalendarRule rule;
  reader
      .readLenient("style", rule.style, CalendarAlertStyle::fullScreen,
                   [](std::string_view text) { return kCalendarAlertStyleTexts.parse(text); })
      .read("leadTimeSeconds", rule.leadTimeSeconds)
      .read("autoJoin", rule.autoJoin);
  // A failed read leaves `out` as it was.
  if (!reader.ok())
    return false;
  out = rule;
  return true;
}

Json toJson(const CalendarRule& rule) {
  // Style and autoJoin are always written, but leadTimeSeconds only when set, so an unset lead
  // reads back as none.
  Json object{{"style", toText(rule.style)}, {"autoJoin", rule.autoJoin}};
  if (rule.leadTimeSeconds)
    object["leadTimeSeconds"] = *rule.leadTimeSeconds;
  return object;
}

}  // namespace pondrel
