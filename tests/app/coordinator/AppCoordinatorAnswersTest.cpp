#include "app/coordinator/AppCoordinator.h"
#include "app/menubar/MenuBarAction.h"
#include "app/state/WaitingListStore.h"
#include "support/app/CoordinatorFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

// A meeting takes over and the user sends it away with Esc; a second later an agent's question
// arrives. Whatever else happens on the way, only the user's own answer to the question's
// takeover may mark it seen.

namespace pondrel {
namespace {

using testing::CoordinatorHarness;
using testing::meeting;

AttentionMessage question(const std::string& id, Date createdAt) {
  AttentionAlert alert;
  alert.id = id;
  alert.source = "Codex";
  alert.kind = AttentionAlert::Kind::question;
  alert.title = "Merge the branch?";
  alert.createdAt = createdAt;
  alert.wantsTakeover = true;
  return AttentionMessage::makeAlert(alert);
}

/// Starts with a meeting due now on screen.
AppCoordinator& startWithMeetingShowing(CoordinatorHarness& h) {
  h.calendar->stored.push_back(meeting("standup", h.clock.now + 30));
  AppCoordinator& coordinator = h.startWith({});
  EXPECT_EQ(coordinator.showingMeetingIDs(), std::set<std::string>{"standup"});
  return coordinator;
}

/// Whether the saved waiting list marks `id` seen; it must list it as waiting either way.
bool savedAsSeen(const CoordinatorHarness& h, const std::string& id) {
  const WaitingList saved = WaitingListStore(h.dataFolder / "waiting.json").load();
  const auto& waiting = saved.queue.waiting();
  EXPECT_TRUE(std::any_of(waiting.begin(), waiting.end(), [&](const AttentionAlert& alert) { return alert.id == id; }))
      << id << " is not in the saved waiting list";
  const Json seen = toJson(saved.queue)["seen"];
  return std::find(seen.begin(), seen.end(), Json(id)) != seen.end();
}

/// The question is on screen and saved as waiting and unseen.
void expectQuestionTakesOver(const CoordinatorHarness& h, const std::string& id) {
  EXPECT_EQ(h.coordinator->showingAttentionID(), id);
  EXPECT_TRUE(h.takeover->showing);
  ASSERT_FALSE(h.takeover->shows.empty());
  ASSERT_TRUE(h.takeover->shows.back().alert.has_value());
  EXPECT_EQ(h.takeover->shows.back().alert->id, id);
  EXPECT_FALSE(savedAsSeen(h, id));
}

TEST(AppCoordinatorAnswers, AQuestionAfterADismissedMeetingTakesOverUnseenUntilTheUserAnswersIt) {
  CoordinatorHarness h;
  AppCoordinator& coordinator = startWithMeetingShowing(h);
  h.takeover->answer(TakeoverAction::dismiss());
  EXPECT_TRUE(coordinator.handled().contains("standup"));

  h.clock.advance(1);
  coordinator.receive({question("q1", h.clock.now)});
  expectQuestionTakesOver(h, "q1");
  EXPECT_EQ(h.takeover->shows.size(), 2u);

  h.takeover->answer(TakeoverAction::dismiss());
  EXPECT_TRUE(savedAsSeen(h, "q1"));
}

TEST(AppCoordinatorAnswers, ALateAnswerOfATakeoverThatIsNoLongerShowingAnswersNothing) {
  // How the takeover whose answer comes late stopped being the one on screen, and what the
  // late answer says.
  struct Case {
    const char* name;
    std::function<void(CoordinatorHarness&)> endIt;
    TakeoverAction lateAnswer;
  };
  auto dismissedThenAsked = [](CoordinatorHarness& h) {
    h.takeover->answer(TakeoverAction::dismiss());
    h.clock.advance(1);
    h.coordinator->receive({question("q1", h.clock.now)});
  };
  const Case cases[] = {
      {"answered with Esc, the question replaced it", dismissedThenAsked, TakeoverAction::dismiss()},
      {"answered with Esc, the question replaced it; a join comes late", dismissedThenAsked,
       TakeoverAction::join(*Url::parse("https://zoom.us/j/1"))},
      {"closed without an answer, shown again and then answered",
       [](CoordinatorHarness& h) {
         h.takeover->vanish();
         h.clock.advance(1);
         h.coordinator->receive({question("q1", h.clock.now)});
         h.takeover->answer(TakeoverAction::dismiss());
       },
       TakeoverAction::dismiss()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoordinatorHarness h;
    AppCoordinator& coordinator = startWithMeetingShowing(h);
    const TakeoverPresenting::OnAction firstMeetingAnswer = h.takeover->callback;
    ASSERT_TRUE(firstMeetingAnswer);

    c.endIt(h);
    expectQuestionTakesOver(h, "q1");
    const std::size_t shows = h.takeover->shows.size();
    const std::set<std::string> handled = coordinator.handled();

    firstMeetingAnswer(c.lateAnswer);
    expectQuestionTakesOver(h, "q1");
    EXPECT_EQ(h.takeover->shows.size(), shows);
    EXPECT_EQ(coordinator.handled(), handled);
    EXPECT_TRUE(h.linkLauncher->opened.empty());
  }
}

TEST(AppCoordinatorAnswers, AQuestionsAnswerCountsOnlyWhileItsOwnTakeoverShows) {
  CoordinatorHarness h;
  AppCoordinator& coordinator = startWithMeetingShowing(h);
  h.takeover->answer(TakeoverAction::dismiss());
  coordinator.receive({question("q1", h.clock.now)});

  // A newer version of the question replaces its takeover without an answer; the first
  // one's answer, coming after, marks nothing.
  const TakeoverPresenting::OnAction firstAnswer = h.takeover->callback;
  coordinator.receive({question("q1", h.clock.now)});
  EXPECT_EQ(h.takeover->dismissals, 1);
  expectQuestionTakesOver(h, "q1");
  firstAnswer(TakeoverAction::dismiss());
  expectQuestionTakesOver(h, "q1");

  // The panel's test takeover replaces it; the question's answer after that opens nothing
  // and marks nothing.
  const TakeoverPresenting::OnAction secondAnswer = h.takeover->callback;
  h.menuBar->onAction(MenuBarAction::testAlert());
  EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt);
  secondAnswer(TakeoverAction::open(std::nullopt));
  EXPECT_FALSE(savedAsSeen(h, "q1"));
  EXPECT_TRUE(h.workspace->opened.empty());
  EXPECT_TRUE(h.workspace->activated.empty());
}

TEST(AppCoordinatorAnswers, ARefreshPlannedBeforeTheDismissalLeavesTheQuestionOnScreen) {
  // The dismissal's plan arms the alert timer for a later meeting, and the question arrives
  // a second before that timer fires.
  CoordinatorHarness h;
  const Date reviewAlert = h.clock.now + 340;
  h.calendar->stored.push_back(meeting("review", reviewAlert + 60));
  AppCoordinator& coordinator = startWithMeetingShowing(h);
  h.takeover->answer(TakeoverAction::dismiss());
  ASSERT_FALSE(h.scheduler->oneShots().empty());
  EXPECT_EQ(h.scheduler->oneShots().front(), reviewAlert);

  h.scheduler->advance(reviewAlert - h.clock.now - 1);
  coordinator.receive({question("q1", h.clock.now)});
  expectQuestionTakesOver(h, "q1");

  h.scheduler->advance(1);
  expectQuestionTakesOver(h, "q1");
  EXPECT_EQ(h.takeover->shows.size(), 2u);

  // Once the user answers the question, the meeting that came due meanwhile takes over.
  h.takeover->answer(TakeoverAction::dismiss());
  EXPECT_TRUE(savedAsSeen(h, "q1"));
  EXPECT_EQ(coordinator.showingMeetingIDs(), std::set<std::string>{"review"});
}

TEST(AppCoordinatorAnswers, ASharingReadingThatComesLateOrTwiceLeavesTheQuestionOnScreen) {
  CoordinatorHarness h;
  AppCoordinator& coordinator = startWithMeetingShowing(h);
  h.takeover->answer(TakeoverAction::dismiss());

  // No recent reading of the screen sharing: nothing shows on a guess.
  h.screenShare->readingPending = true;
  h.clock.advance(1);
  coordinator.receive({question("q1", h.clock.now)});
  EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt);
  EXPECT_EQ(h.takeover->shows.size(), 1u);

  // The reading comes and the question shows; another reading (a time limit's, then the
  // slow reading's own) plans again around it.
  h.screenShare->readingPending = false;
  h.screenShare->onReading();
  expectQuestionTakesOver(h, "q1");
  h.screenShare->onReading();
  expectQuestionTakesOver(h, "q1");
  EXPECT_EQ(h.takeover->shows.size(), 2u);
  EXPECT_EQ(h.takeover->dismissals, 0);
}

}  // namespace
}  // namespace pondrel
