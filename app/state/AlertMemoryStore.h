#pragma once

#include "core/base/Date.h"
#include "core/planning/AlertMemory.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace pondrel {

/// The coordinator's memory of alerts across restarts, kept in "alerts.json": which meetings
/// were dealt with, which alerts are snoozed until when, which heads-up banners were shown,
/// and when the remembered meetings end.
class AlertMemoryStore {
public:
  using Saved = AlertMemory::Remembered;

  explicit AlertMemoryStore(std::filesystem::path file) : file_(std::move(file)) {}
  /// "alerts.json" in the application's data folder.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }

  /// Writes the whole memory; failures are silent.
  void save(const Saved& saved) const;
  /// The stored memory; empty when the file is missing or not exactly of the stored form.
  /// Never writes.
  Saved load() const;

private:
  std::filesystem::path file_;
};

}  // namespace pondrel
