/*
 * Saves and loads the alert memory as one JSON object with four keys: two hold sets of ids and two
 * hold maps from id to date. Saving writes the whole object through the state file and reports the
 * outcome. Loading takes the object only when every key reads.
 */
#include "app/state/AlertMemoryStore.h"

#include "app/state/StateFile.h"
#include "platform/files/DataFolder.h"

namespace pondrel {

namespace {

Json idsJson(const std::set<std::string>& ids) { return Json(ids); }

// Each id becomes a key of the object, with its date converted by toJson as the value.
Json instantsJson(const std::map<std::string, Date>& instants) {
  Json object = Json::object();
  for (const auto& [id, date] : instants)
    object[id] = toJson(date);
  return object;
}

}  // namespace

std::filesystem::path AlertMemoryStore::defaultFile() { return DataFolder::location() / "alerts.json"; }

SaveOutcome AlertMemoryStore::save(const Saved& saved) const {
  Json value = {
      {"handled", idsJson(saved.handled)},
      {"snoozedUntil", instantsJson(saved.snoozedUntil)},
      {"shownHeadsUps", idsJson(saved.shownHeadsUps)},
      {"knownEnds", instantsJson(saved.knownEnds)},
  };
  return report(reports_, file_, StateFile::save(file_, value));
}

AlertMemoryStore::Saved AlertMemoryStore::load() const {
  auto value = StateFile::load(file_);
  if (!value)
    return {};
  Saved saved;
  JsonObjectReader reader(*value);
  reader.require("handled", saved.handled)
      .require("snoozedUntil", saved.snoozedUntil)
      .require("shownHeadsUps", saved.shownHeadsUps)
      .require("knownEnds", saved.knownEnds);
  // The load is all or nothing: one key that fails to read discards the others too, so there is
  // never a mix of stored and empty parts.
  return reader.ok() ? saved : Saved{};
}

}  // namespace pondrel
