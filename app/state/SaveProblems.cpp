#include "app/state/SaveProblems.h"

namespace pondrel {

void SaveProblems::report(const std::filesystem::path& file, const SaveOutcome& outcome) {
  if (outcome) {
    std::erase_if(told_, [&file](const auto& told) { return told.first == file; });
    return;
  }
  const Tell& tell = quitting_ ? tellLost_ : tell_;
  if (told_.emplace(file, outcome.error().reason).second && tell)
    tell(outcome.error());
}

void SaveProblems::quitting() {
  if (quitting_)
    return;
  quitting_ = true;
  told_.clear();
}

}  // namespace pondrel
