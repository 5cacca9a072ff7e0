#pragma once

#include "core/planning/WaitingList.h"
#include "platform/files/SaveOutcome.h"

#include <filesystem>
#include <set>
#include <string>

namespace pondrel {

/// The waiting attention alerts across restarts, kept in "waiting.json" with the ids of the
/// alerts raised through links (only those may be cleared by a link).
class WaitingListStore {
public:
  using Saved = WaitingList;

  /// `reports`, when given, hears the outcome of every save.
  explicit WaitingListStore(std::filesystem::path file, SaveReporting* reports = nullptr)
      : file_(std::move(file)), reports_(reports) {}
  /// "waiting.json" in the application's data folder.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }

  /// Writes the whole list, and tells the outcome to the reporter as well. On failure the
  /// file keeps what it held; the caller keeps the value and saves it again at its next change.
  SaveOutcome save(const Saved& saved) const;
  /// The stored list; an empty queue and no ids when the file is missing or any part of it
  /// is malformed. Never writes.
  Saved load() const;

private:
  std::filesystem::path file_;
  SaveReporting* reports_;
};

}  // namespace pondrel
