#pragma once

#include "platform/files/SaveOutcome.h"

#include <filesystem>
#include <vector>

namespace pondrel::testing {

/// A save reporter that keeps every report in order.
class RecordedSaves final : public SaveReporting {
public:
  struct Report {
    std::filesystem::path file;
    SaveOutcome outcome;
  };

  void report(const std::filesystem::path& file, const SaveOutcome& outcome) override {
    reports.push_back({file, outcome});
  }

  /// The errors of the failed saves, in order.
  std::vector<SaveError> failures() const {
    std::vector<SaveError> errors;
    for (const Report& report : reports)
      if (!report.outcome)
        errors.push_back(report.outcome.error());
    return errors;
  }

  std::vector<Report> reports;
};

}  // namespace pondrel::testing
