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
///
/// Once the run is ending (`quitting`), a failure has no later save to mend it: it is told
/// through `tellLost` instead, once for each file and cause, whether or not it was told while
/// the run lasted.
class SaveProblems final : public SaveReporting {
public:
  using Tell = std::function<void(const SaveError& error)>;

  explicit SaveProblems(Tell tell, Tell tellLost = {}) : tell_(std::move(tell)), tellLost_(std::move(tellLost)) {}

  void report(const std::filesystem::path& file, const SaveOutcome& outcome) override;
  /// The saves reported from now on are the last of the run. Call before they are made.
  void quitting();

  /// The log line of a save at quit that failed. `inboxKeepsMessages`: the agents' messages
  /// that the file did not take in stay in the inbox, and the next start reads them again.
  static std::string lostLine(const SaveError& error, bool inboxKeepsMessages);

private:
  Tell tell_;
  Tell tellLost_;
  bool quitting_ = false;
  /// The causes told, by file, since each file last saved, or since the run began to end.
  std::set<std::pair<std::filesystem::path, std::string>> told_;
};

}  // namespace pondrel
