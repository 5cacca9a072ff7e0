/*
 * Saves and loads the waiting list as one JSON object holding the queue and the link alert ids,
 * passing each save outcome to the reporter.
 */
#include "app/state/WaitingListStore.h"

#include "app/state/StateFile.h"
#include "platform/files/DataFolder.h"

namespace pondrel {

std::filesystem::path WaitingListStore::defaultFile() { return DataFolder::location() / "waiting.json"; }

SaveOutcome WaitingListStore::save(const Saved& saved) const {
  return report(
      reports_, file_,
      StateFile::save(file_, Json{{"queue", toJson(saved.queue)}, {"linkAlertIDs", Json(saved.linkAlertIDs)}}));
}

WaitingListStore::Saved WaitingListStore::load() const {
  auto value = StateFile::load(file_);
  if (!value)
    return {};
  Saved saved;
  JsonObjectReader reader(*value);
  reader.require("queue", saved.queue).require("linkAlertIDs", saved.linkAlertIDs);
  // A single missing or malformed field discards the whole read and gives an empty list.
  return reader.ok() ? saved : Saved{};
}

}  // namespace pondrel
