/*
 * Filters save outcomes so that each file and cause is told only once. After quitting(), failures
 * go to the lost teller instead.
 */
#include "app/state/SaveProblems.h"

namespace pondrel {

void SaveProblems::report(const std::filesystem::path& file, const SaveOutcome& outcome) {
  if (outcome) {
    // A success forgets every cause recorded for this file, so its next failure is told again.
    std::erase_if(told_, [&file](const auto& told) { return told.first == file; });
    return;
  }
  const Tell& tell = quitting_ ? tellLost_ : tell_;
  // emplace gives false for a file and cause already recorded, so a repeat stays silent. The cause
  // is recorded even when the teller is empty.
  if (told_.emplace(file, outcome.error().reason).second && tell)
    tell(outcome.error());
}

void SaveProblems::quitting() {
  if (quitting_)
    return;
  quitting_ = true;
  told_.clear();
}

std::string SaveProblems::lostLine(const SaveError& error, bool inboxKeepsMessages) {
  std::string line = "Pondrel could not save " + error.file.string() + " before quitting: " + error.reason;
  if (inboxKeepsMessages)
    return line +
           "; the agents' messages since its last save stay in the inbox and are read again at the next "
           "start, and any other change since then is lost.";
  return line + "; the changes since its last save are lost.";
}

}  // namespace pondrel
