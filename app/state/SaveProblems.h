#pragma once

#include "platform/files/SaveOutcome.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace pondrel {

/// The one place every store reports its saves to. A failure is told once for each file and
/// cause: a store saves again at every change, and a full disk must not bring a notice at each
/// of them. Once the file saves again, a later failure of it is news and is told again.
class SaveProblems final : public SaveReporting {
public:
  using Tell = std::function<void(const SaveError& error)>;

  explicit SaveProblems(Tell tell) : tell_(std::move(tell)) {}

  void report(const std::filesystem::path& file, const SaveOutcome& outcome) override;

private:
  Tell tell_;
  /// The causes told, by file, since each file last saved.
  std::set<std::pair<std::filesystem::path, std::string>> told_;
};

}  // namespace pondrel
