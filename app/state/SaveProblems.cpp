#include "app/state/SaveProblems.h"

namespace pondrel {

void SaveProblems::report(const std::filesystem::path& file, const SaveOutcome& outcome) {
  if (outcome) {
    std::erase_if(told_, [&file](const auto& told) { return told.first == file; });
    return;
  }
  if (told_.emplace(file, outcome.error().reason).second && tell_)
    tell_(outcome.error());
}

}  // namespace pondrel
