#pragma once

#include "core/base/Result.h"

#include <filesystem>
#include <string>

namespace pondrel {

/// Why a file could not be saved: the file, and the cause in the system's own words ("No space
/// left on device", "Permission denied"), ready to be shown after the file's name.
struct SaveError {
  std::filesystem::path file;
  std::string reason;

  bool operator==(const SaveError&) const = default;

  /// The system's words for the error number `code` (what strerror gives).
  static SaveError fromErrno(std::filesystem::path file, int code);
};

/// What became of one save.
using SaveOutcome = Result<Done, SaveError>;

/// Where the stores of the user's data tell the outcome of every save, so that a failure
/// reaches the user and a later success is known. Main thread only.
class SaveReporting {
public:
  virtual ~SaveReporting() = default;
  /// `outcome` of a save of `file`; a failure's error names the same file.
  virtual void report(const std::filesystem::path& file, const SaveOutcome& outcome) = 0;
};

/// Tells `reports`, when there is one, and hands the outcome on.
inline const SaveOutcome& report(SaveReporting* reports, const std::filesystem::path& file,
                                 const SaveOutcome& outcome) {
  if (reports)
    reports->report(file, outcome);
  return outcome;
}

}  // namespace pondrel
