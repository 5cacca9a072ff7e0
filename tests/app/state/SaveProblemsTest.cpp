#include "app/state/SaveProblems.h"

#include <gtest/gtest.h>

#include <vector>

namespace pondrel {
namespace {

const std::filesystem::path kSettings = "/home/u/.config/Pondrel/Pondrel.conf";
const std::filesystem::path kWaiting = "/home/u/.local/share/Pondrel/waiting.json";
const std::string kFull = "No space left on device";
const std::string kDenied = "Permission denied";

SaveOutcome failed(const std::filesystem::path& file, const std::string& reason) { return SaveError{file, reason}; }

// A store saves at every change, so a full disk reports the same failure again and again: the
// user hears of each file and cause once, and again only after that file saved in between.
TEST(SaveProblemsTest, EachCauseOfEachFileIsToldOnceUntilTheFileSavesAgain) {
  struct Step {
    std::filesystem::path file;
    SaveOutcome outcome;
    /// The error told at this report, if any.
    std::optional<SaveError> told;
  };
  const Step steps[] = {
      {kSettings, Done{}, std::nullopt},
      {kSettings, failed(kSettings, kFull), SaveError{kSettings, kFull}},
      {kSettings, failed(kSettings, kFull), std::nullopt},
      // Another file with the same cause is news, and so is another cause of the same file.
      {kWaiting, failed(kWaiting, kFull), SaveError{kWaiting, kFull}},
      {kSettings, failed(kSettings, kDenied), SaveError{kSettings, kDenied}},
      {kSettings, failed(kSettings, kFull), std::nullopt},
      // A save of one file forgets that file's causes only.
      {kSettings, Done{}, std::nullopt},
      {kWaiting, failed(kWaiting, kFull), std::nullopt},
      {kSettings, failed(kSettings, kFull), SaveError{kSettings, kFull}},
      {kSettings, failed(kSettings, kDenied), SaveError{kSettings, kDenied}},
  };
  std::vector<SaveError> told;
  SaveProblems problems([&told](const SaveError& error) { told.push_back(error); });
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    std::size_t before = told.size();
    problems.report(step.file, step.outcome);
    if (step.told) {
      ASSERT_EQ(told.size(), before + 1) << "step " << i;
      EXPECT_EQ(told.back(), *step.told) << "step " << i;
    } else {
      EXPECT_EQ(told.size(), before) << "step " << i;
    }
  }
}

}  // namespace
}  // namespace pondrel
