#pragma once

#include "core/planning/WaitingList.h"

#include <filesystem>
#include <set>
#include <string>

namespace pondrel {

/// The waiting attention alerts across restarts, kept in "waiting.json" with the ids of the
/// alerts raised through links (only those may be cleared by a link).
class WaitingListStore {
public:
  using Saved = WaitingList;

  explicit WaitingListStore(std::filesystem::path file) : file_(std::move(file)) {}
  /// "waiting.json" in the application's data folder.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }

  /// Writes the whole list; answers whether it is on disk now.
  bool save(const Saved& saved) const;
  /// The stored list; an empty queue and no ids when the file is missing or any part of it
  /// is malformed. Never writes.
  Saved load() const;

private:
  std::filesystem::path file_;
};

}  // namespace pondrel
