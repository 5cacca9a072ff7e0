#pragma once

#include "core/base/Date.h"
#include "core/planning/AlertMemory.h"
#include "platform/files/SaveOutcome.h"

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

  /// `reports`, when given, hears the outcome of every save.
  explicit AlertMemoryStore(std::filesystem::path file, SaveReporting* reports = nullptr)
      : file_(std::move(file)), reports_(reports) {}
  /// "alerts.json" in the application's data folder.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }

  /// Writes the whole memory, and tells the outcome to the reporter as well. On failure the
  /// file keeps what it held; the caller keeps the value and saves it again at its next change.
  SaveOutcome save(const Saved& saved) const;
  /// The stored memory; empty when the file is missing or not exactly of the stored form.
  /// Never writes.
  Saved load() const;

private:
  std::filesystem::path file_;
  SaveReporting* reports_;
};

}  // namespace pondrel
