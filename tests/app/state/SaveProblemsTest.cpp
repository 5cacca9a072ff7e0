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

// The saves at quit are the last: a failure there loses the changes, which is news even when
// the same cause was told while the run lasted, and it goes to the other teller, once.
TEST(SaveProblemsTest, AtQuitEachFailureIsToldAsLostOnceAndNeverAsANotice) {
  std::vector<SaveError> told;
  std::vector<SaveError> lost;
  SaveProblems problems([&told](const SaveError& error) { told.push_back(error); },
                        [&lost](const SaveError& error) { lost.push_back(error); });
  problems.report(kSettings, failed(kSettings, kFull));
  problems.report(kWaiting, failed(kWaiting, kFull));
  ASSERT_EQ(told.size(), 2u);

  problems.quitting();
  // The quit's own save, then the one its owner makes as it goes.
  problems.report(kSettings, failed(kSettings, kFull));
  problems.report(kSettings, failed(kSettings, kFull));
  problems.report(kWaiting, Done{});
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(lost, (std::vector<SaveError>{SaveError{kSettings, kFull}}));
}

// The waiting list's messages from agents are not lost with a final save that failed: their
// inbox files stay until the list is saved, and the next start reads them again.
TEST(SaveProblemsTest, TheLostLineSaysWhatStaysInTheInbox) {
  const std::string start = "Pondrel could not save " + kWaiting.string() + " before quitting: " + kFull;
  const struct {
    bool inboxKeepsMessages;
    std::string line;
  } cases[] = {
      {false, start + "; the changes since its last save are lost."},
      {true, start + "; the agents' messages since its last save stay in the inbox and are read again at the next "
                     "start, and any other change since then is lost."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaveProblems::lostLine(SaveError{kWaiting, kFull}, c.inboxKeepsMessages), c.line);
}

}  // namespace
}  // namespace pondrel
