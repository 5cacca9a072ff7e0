/*
 * Prunes the memory of handled and snoozed meetings after a refresh. It finds each remembered id's
 * latest end among the current events, and otherwise falls back to the last known end. It keeps
 * only ids whose end is still after now, and records that end in the result so the next run can
 * use it.
 */
#include "core/planning/AlertMemory.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace pondrel::AlertMemory {

Kept forget(const std::set<std::string>& handled, const std::map<std::string, Date>& snoozedUntil,
            const std::map<std::string, Date>& knownEnds, const std::vector<MeetingEvent>& events, Date now) {
  // Only the remembered meetings are looked up, and they are few: a table of their ids costs
  // far less than one of every event in a busy calendar.
  std::unordered_map<std::string_view, std::optional<Date>> currentEnds;
  // Entries start without an end; an id in both sets shares one entry. The string_view keys point
  // into handled and snoozedUntil, which outlive this table.
  for (const auto& id : handled)
    currentEnds.try_emplace(id);
  for (const auto& [id, until] : snoozedUntil)
    currentEnds.try_emplace(id);
  if (!currentEnds.empty()) {
    for (const auto& event : events) {
      auto entry = currentEnds.find(event.id);
      // When several events share an id, the latest end wins.
      if (entry != currentEnds.end() && (!entry->second || *entry->second < event.end))
        entry->second = event.end;
    }
  }
  auto endOf = [&](const std::string& id) -> std::optional<Date> {
    if (auto current = currentEnds.find(id); current != currentEnds.end() && current->second)
      return current->second;
    if (auto known = knownEnds.find(id); known != knownEnds.end())
      return known->second;
    return std::nullopt;
  };

  Kept kept;
  auto keepIfLive = [&](const std::string& id) {
    auto end = endOf(id);
    // An id with no end anywhere, or an end at or before now, is dropped together with its snooze.
    if (!end || !(*end > now))
      return false;
    kept.knownEnds.insert_or_assign(id, *end);
    return true;
  };
  for (const auto& id : handled)
    if (keepIfLive(id))
      kept.handled.insert(id);
  for (const auto& [id, until] : snoozedUntil)
    if (keepIfLive(id))
      kept.snoozedUntil.emplace(id, until);
  return kept;
}

}  // namespace pondrel::AlertMemory
