/*
 * Tests that AppCoordinator carries out its plans, run against the fakes of CoordinatorHarness:
 * each test fills the fake calendar, settings, defaults or data folder, starts the coordinator,
 * then drives clocks, fake callbacks and the fake scheduler. Results are read back from what the
 * fakes recorded: takeover and banner shows, one-shot timers and their tolerances, menu bar
 * states, opened links, counters and files on disk. Meetings and stored state must be in place
 * before startWith or make, since start plans once at once. Times are Dates plus seconds on the
 * harness's fake clock, and queued work only runs when the test turns the event loop.
 */
#include "app/coordinator/AppCoordinator.h"
#include "app/state/WaitingListStore.h"
#include "core/planning/DailyPreview.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/WriteCounter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

namespace pondrel {
namespace {

using testing::CoordinatorHarness;
using testing::meeting;
using testing::WriteCounter;

// Fixture around one CoordinatorHarness; the helpers only read from or fill its fakes, so each
// test sees a fresh coordinator.
class AppCoordinatorTest : public ::testing::Test {
protected:
  // The fake clock's current time; meeting times below are offsets from it in seconds.
  Date now() const { return h.clock.now; }
  // Appends to the fake calendar's stored events, which the coordinator reads when it plans; add
  // before starting or refresh afterwards.
  void add(const MeetingEvent& event) { h.calendar->stored.push_back(event); }
  /// Lets queued work (the settings subscription) run.
  void settle() { QCoreApplication::processEvents(); }
  // Meeting ids in the order the takeover showed them; shows that carry an attention alert instead
  // of a meeting are skipped.
  std::vector<std::string> shownMeetingIDs() const {
    std::vector<std::string> ids;
    for (const auto& shown : h.takeover->shows)
      if (shown.meeting)
        ids.push_back(shown.meeting->id);
    return ids;
  }
  // Takes the settings by value and returns the copy with a banner-only rule for that calendar;
  // the rule's other fields stay at their defaults.
  static AlertSettings bannerOnlyCalendar(AlertSettings settings, const std::string& calendarID) {
    CalendarRule rule;
    rule.style = CalendarAlertStyle::bannerOnly;
    settings.calendarRules[calendarID] = rule;
    return settings;
  }
  // A question alert with a fixed source and title, used both as a received message and to seed a
  // stored AttentionQueue.
  static AttentionAlert question(const std::string& id, Date createdAt) {
    AttentionAlert alert;
    alert.id = id;
    alert.source = "Claude";
    alert.kind = AttentionAlert::Kind::question;
    alert.title = "Which branch?";
    alert.createdAt = createdAt;
    return alert;
  }

  CoordinatorHarness h;
};

// ---- Presenting what is due -------------------------------------------------------------
// What is due, held, silenced and shown is decided by RefreshPlan and tested in its tables;
// these check that the coordinator carries the decisions out.

TEST_F(AppCoordinatorTest, ADueMeetingIsPresentedButNotYetHandled) {
  // Thirty seconds ahead is close enough that the first plan at start presents it.
  add(meeting("a", now() + 30));
  AppCoordinator& coordinator = h.startWith({});

  ASSERT_EQ(shownMeetingIDs(), std::vector<std::string>{"a"});
  EXPECT_FALSE(coordinator.handled().contains("a"));
  EXPECT_EQ(coordinator.showingMeetingIDs(), std::set<std::string>{"a"});
  // The shortcut fake records each run as one string; this is the run for the takeover of a.
  EXPECT_EQ(h.shortcuts->runs, std::vector<std::string>{" takeover a"});
  // The takeover's answer or the safety timer brings the next plan, not an alert timer.
  EXPECT_TRUE(h.scheduler->oneShots().empty());
  // The single repeating timer is all that runs; no one-shot is armed while the takeover is up.
  EXPECT_EQ(h.scheduler->repeatingCount(), 1);
}

TEST_F(AppCoordinatorTest, BannerOnlyMeetingsGiveOneBannerForTheEarliestAndAreAllHandled) {
  add(meeting("later", now() + 50));
  add(meeting("sooner", now() + 20));
  // Both events move to calendar side so the banner-only rule applies to both.
  for (auto& event : h.calendar->stored)
    event.calendarID = "side";
  AppCoordinator& coordinator = h.startWith(bannerOnlyCalendar({}, "side"));

  EXPECT_TRUE(h.takeover->shows.empty());
  ASSERT_EQ(h.banner->shows.size(), 1u);
  // stored[1] is sooner at +20, the earlier of the two, so the one banner is for it.
  EXPECT_EQ(h.banner->shows[0].content, BannerContent::meetingNow(h.calendar->stored[1]));
  EXPECT_TRUE(h.banner->shows[0].sound.has_value());
  EXPECT_TRUE(coordinator.handled().contains("later"));
  EXPECT_TRUE(coordinator.handled().contains("sooner"));
}

TEST_F(AppCoordinatorTest, ADoubleBookedMeetingIsShownWithItsCompanion) {
  add(meeting("a", now() + 30));
  // b starts at +200; sharing a takeover with a makes it a companion rather than a second show.
  add(meeting("b", now() + 200, 45));
  h.startWith({});

  ASSERT_EQ(h.takeover->shows.size(), 1u);
  ASSERT_EQ(h.takeover->shows[0].companions.size(), 1u);
  EXPECT_EQ(h.takeover->shows[0].companions[0].event.id, "b");
  // Both meetings count as showing, not only the one the takeover names.
  EXPECT_EQ(h.coordinator->showingMeetingIDs(), (std::set<std::string>{"a", "b"}));
}

// ---- Holding back while the screen is shared ----------------------------------------------

TEST_F(AppCoordinatorTest, WhileSharingADueMeetingIsHeldWithOneBannerAndLookedAtEveryFiveSeconds) {
  add(meeting("a", now() + 30));
  h.screenShare->sharing = true;
  AppCoordinator& coordinator = h.startWith({});

  EXPECT_TRUE(h.takeover->shows.empty());
  ASSERT_EQ(h.banner->shows.size(), 1u);
  EXPECT_EQ(h.banner->shows[0].content.kind, BannerContent::Kind::heldMeeting);
  EXPECT_TRUE(h.menuBar->states.back().holdingForSharing);
  // While held, the coordinator looks again through a one-shot at most 5 s ahead.
  ASSERT_FALSE(h.scheduler->oneShots().empty());
  EXPECT_LE(h.scheduler->oneShots().front(), now() + 5);
  EXPECT_EQ(h.scheduler->oneShotTolerances().front(), 0.2);

  // Three more looks while still sharing: the held banner is not shown again and the meeting stays
  // unhandled.
  for (int i = 0; i < 3; ++i)
    h.scheduler->advance(5);
  EXPECT_EQ(h.banner->shows.size(), 1u);
  EXPECT_TRUE(h.takeover->shows.empty());
  EXPECT_FALSE(coordinator.handled().contains("a"));

  // Sharing stops, and the next five-second look presents the meeting.
  h.screenShare->sharing = false;
  h.scheduler->advance(5);
  EXPECT_EQ(shownMeetingIDs(), std::vector<std::string>{"a"});
}

TEST_F(AppCoordinatorTest, ShowAnywayOnTheHeldBannerPresentsTheMeetingAtOnce) {
  add(meeting("a", now() + 30));
  h.screenShare->sharing = true;
  h.startWith({});
  ASSERT_EQ(h.banner->shows.size(), 1u);

  // The fake still reports sharing, so only the answer itself can bring the takeover.
  h.banner->answer(BannerAction::showAnyway());
  EXPECT_EQ(shownMeetingIDs(), std::vector<std::string>{"a"});
}

TEST_F(AppCoordinatorTest, WithoutARecentSharingReadingNothingIsShownUntilTheReadingIsThere) {
  struct Case {
    bool sharing;
    bool takeover;
  };
  // Not sharing ends in a takeover; sharing ends in the held banner instead.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.sharing);
    // A harness of its own per case shadows the fixture's h, so no state crosses cases.
    CoordinatorHarness h;
    h.calendar->stored = {meeting("a", h.clock.now + 30)};
    // With the reading pending the first plan shows neither takeover nor banner.
    h.screenShare->readingPending = true;
    h.startWith({});
    EXPECT_TRUE(h.takeover->shows.empty());
    EXPECT_TRUE(h.banner->shows.empty());

    h.screenShare->readingPending = false;
    h.screenShare->sharing = c.sharing;
    // start must have wired the reading callback; calling it stands for the reading arriving.
    ASSERT_TRUE(h.screenShare->onReading);
    h.screenShare->onReading();
    EXPECT_EQ(h.takeover->shows.size(), c.takeover ? 1u : 0u);
    EXPECT_EQ(h.banner->shows.size(), c.takeover ? 0u : 1u);
  }
}

// ---- The alert timer ----------------------------------------------------------------------

TEST_F(AppCoordinatorTest, TheAlertTimerIsArmedAtTheEarliestFutureCandidate) {
  add(meeting("a", now() + 880));
  add(meeting("b", now() + 1000));
  AlertSettings settings;
  settings.headsUpSeconds = {900};
  h.startWith(settings);

  // a's heads-up came due 20 s ago and shows now; b's comes at +100; the alerts at +820, +940.
  ASSERT_EQ(h.banner->shows.size(), 1u);
  // a's heads-up at 880 - 900 = -20 is already due, so it shows at start with the Pop sound.
  EXPECT_EQ(h.banner->shows[0].content, BannerContent::headsUp(h.calendar->stored[0]));
  EXPECT_EQ(h.banner->shows[0].sound, AlertSoundPlaying::Request::system("Pop"));
  // The next candidate is b's heads-up at 1000 - 900 = +100, armed with a 0.2 s tolerance.
  EXPECT_EQ(h.scheduler->oneShots(), std::vector<Date>{now() + 100});
  EXPECT_EQ(h.scheduler->oneShotTolerances(), std::vector<double>{0.2});

  h.scheduler->advance(100);
  ASSERT_EQ(h.banner->shows.size(), 2u);
  EXPECT_EQ(h.banner->shows[1].content, BannerContent::headsUp(h.calendar->stored[1]));
  // Now at +100, the earliest left is a's alert at +820, which is 720 s from the new now.
  EXPECT_EQ(h.scheduler->oneShots(), std::vector<Date>{now() + 720});
}

TEST_F(AppCoordinatorTest, NoAlertTimerRunsWhileATakeoverShows) {
  add(meeting("a", now() + 30));
  add(meeting("b", now() + 3600));
  h.startWith({});
  // While the takeover is up, b's alert timer is not armed.
  ASSERT_TRUE(h.takeover->showing);
  EXPECT_TRUE(h.scheduler->oneShots().empty());

  h.takeover->answer(TakeoverAction::dismiss());
  // After dismissal b's alert is armed at 3600 - 60 = 3540 s from now.
  EXPECT_EQ(h.scheduler->oneShots(), std::vector<Date>{now() + 3540});
}

TEST_F(AppCoordinatorTest, AnExpiredPauseIsClearedAndTheRefreshStops) {
  // The clock ends one second after the pause, then exactly at its end; both must count as
  // expired.
  for (double endsBefore : {1.0, 0.0}) {
    SCOPED_TRACE(endsBefore);
    CoordinatorHarness fresh;
    fresh.calendar->stored.push_back(meeting("a", fresh.clock.now + 3600));
    AppCoordinator& coordinator = fresh.startWith({});
    settle();

    AlertSettings paused = fresh.settings();
    paused.pausedUntil = fresh.clock.now + 60;
    fresh.setSettings(paused);
    settle();
    EXPECT_EQ(coordinator.pausedUntil(), paused.pausedUntil);

    // Pause set for 60 s; advancing 61 or 60 s brings the read accessor to nullopt before any
    // refresh.
    fresh.clock.advance(60 + endsBefore);
    EXPECT_EQ(coordinator.pausedUntil(), std::nullopt);
    std::size_t menuUpdates = fresh.menuBar->states.size();
    int reads = fresh.calendar->reads;
    // refresh clears the stored pause but plans nothing itself: no menu update and no calendar
    // read.
    coordinator.refresh();
    EXPECT_EQ(fresh.settings().pausedUntil, std::nullopt);
    EXPECT_EQ(fresh.menuBar->states.size(), menuUpdates);
    EXPECT_EQ(fresh.calendar->reads, reads);

    // The settings change brings the next plan, one turn of the event loop later.
    settle();
    EXPECT_EQ(fresh.menuBar->states.size(), menuUpdates + 1);
  }
}

// setSettings alone does not plan; the plan and the settingsChanged call come one event-loop turn
// later.
TEST_F(AppCoordinatorTest, ASettingsChangePlansAgainOnceLaterAndTellsTheReminders) {
  h.startWith({});
  settle();
  std::size_t menuUpdates = h.menuBar->states.size();
  int told = h.settingsChangedCalls;

  AlertSettings changed = h.settings();
  changed.leadTimeSeconds = 120;
  h.setSettings(changed);
  // Still the old count, showing the plan is queued rather than run inside setSettings.
  EXPECT_EQ(h.menuBar->states.size(), menuUpdates);
  settle();
  EXPECT_EQ(h.menuBar->states.size(), menuUpdates + 1);
  EXPECT_EQ(h.settingsChangedCalls, told + 1);
}

// After start, every source has a callback, the focus rule was loaded once and one repeating timer
// runs.
TEST_F(AppCoordinatorTest, StartWiresEveryCallbackAndEachChangePlansAgain) {
  h.startWith({});
  EXPECT_EQ(h.focus->loads, 1);
  EXPECT_TRUE(h.systemChanges->started);
  EXPECT_TRUE(h.menuBar->onAction);
  EXPECT_TRUE(h.hotKeys->onAction);
  EXPECT_EQ(h.scheduler->repeatingCount(), 1);
  // The access request at start ends in a calendar list refresh and one more plan.
  EXPECT_EQ(h.calendar->accessRequests, 1);
  EXPECT_EQ(h.settingsWindow->calendarRefreshes, 1);

  // What each change tells its listeners before it plans again.
  auto told = [&] {
    return std::vector<int>{h.settingsWindow->signInReloads, h.settingsWindow->accountReloads, h.accountsChangedCalls,
                            h.settingsWindow->calendarRefreshes};
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<int> tells;
  };
  // Each change must add exactly one menu bar state, that is one plan, and bump only the counters
  // its row names.
  const Case cases[] = {
      {"focus", [&] { h.focus->onChange(); }, {0, 0, 0, 0}},
      {"device account", [&] { h.deviceAccount->onChange(); }, {1, 0, 0, 0}},
      {"calendar accounts", [&] { h.accounts.onAccountsChange(); }, {0, 1, 1, 0}},
      {"calendars", [&] { h.calendar->onChange(); }, {0, 0, 0, 1}},
      {"wake", [&] { h.systemChanges->onWake(); }, {0, 0, 0, 0}},
      {"clock", [&] { h.systemChanges->onClockChange(); }, {0, 0, 0, 0}},
      {"time zone", [&] { h.systemChanges->onTimeZoneChange(); }, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t plans = h.menuBar->states.size();
    std::vector<int> before = told();
    c.change();
    EXPECT_EQ(h.menuBar->states.size(), plans + 1);
    std::vector<int> after = told();
    // Streams the index on failure so the counter that differs can be told apart.
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_EQ(after[i] - before[i], c.tells[i]) << i;
  }
}

TEST_F(AppCoordinatorTest, WithSoundOffNoBannerPlaysASound) {
  // side at +20 on a banner-only calendar gives an immediate meeting banner.
  MeetingEvent side = meeting("side", now() + 20);
  side.calendarID = "side";
  add(side);
  // soon at +960 with a 900 s heads-up comes due at +60, which the advance below reaches.
  add(meeting("soon", now() + 960));
  AlertSettings settings = bannerOnlyCalendar({}, "side");
  settings.soundEnabled = false;
  settings.headsUpSeconds = {900};
  h.startWith(settings);
  ASSERT_EQ(h.banner->shows.size(), 1u);
  EXPECT_EQ(h.banner->shows[0].sound, std::nullopt);

  h.scheduler->advance(60);
  ASSERT_EQ(h.banner->shows.size(), 2u);
  EXPECT_EQ(h.banner->shows[1].content.kind, BannerContent::Kind::headsUp);
  EXPECT_EQ(h.banner->shows[1].sound, std::nullopt);
}

TEST_F(AppCoordinatorTest, JoiningFromAHeadsUpMarksTheMeetingDoneAndOpensItsLink) {
  MeetingEvent soon = meeting("soon", now() + 880);
  // The join link carries a parsed URL; the launcher fake records it as text.
  soon.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/42")};
  add(soon);
  AlertSettings settings;
  settings.headsUpSeconds = {900};
  AppCoordinator& coordinator = h.startWith(settings);
  ASSERT_EQ(h.banner->shows.size(), 1u);
  std::size_t plans = h.menuBar->states.size();

  // Joining from the banner marks the meeting handled, opens the link and plans once more.
  h.banner->answer(BannerAction::join(soon.joinLink->url));
  EXPECT_TRUE(coordinator.handled().contains("soon"));
  EXPECT_EQ(h.linkLauncher->opened, std::vector<std::string>{"https://zoom.us/j/42"});
  EXPECT_EQ(h.menuBar->states.size(), plans + 1);
  // No full-screen alert follows for a meeting already joined.
  EXPECT_TRUE(h.scheduler->oneShots().empty());
}

// ---- Closing a takeover whose subject is gone ---------------------------------------------

TEST_F(AppCoordinatorTest, ADoubleBookedTakeoverClosesOnlyAfterBothMeetingsEnd) {
  // a starts at +30 and b at +60; a ends first.
  add(meeting("a", now() + 30, 30));
  add(meeting("b", now() + 60, 45));
  AppCoordinator& coordinator = h.startWith({});
  ASSERT_TRUE(h.takeover->showing);
  const Date bEnds = h.calendar->stored[1].end;

  // One second past a's end, b still runs, so the takeover stays open.
  h.clock.now = h.calendar->stored[0].end + 1;
  coordinator.refresh();
  EXPECT_TRUE(h.takeover->showing);
  EXPECT_EQ(h.takeover->dismissals, 0);

  // At exactly b's end the refresh dismisses the takeover once and nothing counts as showing.
  h.clock.now = bEnds;
  coordinator.refresh();
  EXPECT_FALSE(h.takeover->showing);
  EXPECT_EQ(h.takeover->dismissals, 1);
  EXPECT_TRUE(coordinator.showingMeetingIDs().empty());
}

TEST_F(AppCoordinatorTest, AResolvedAlertsTakeoverClosesWithoutAnAnswer) {
  AppCoordinator& coordinator = h.startWith({});
  coordinator.receive({AttentionMessage::makeAlert(question("q1", now()))});
  ASSERT_TRUE(h.takeover->showing);
  ASSERT_EQ(coordinator.showingAttentionID(), "q1");
  bool answered = false;
  // The callback is wrapped so the test can see whether the close goes through the answer path;
  // the original is still called.
  auto original = std::move(h.takeover->callback);
  h.takeover->callback = [&](const TakeoverAction& action) {
    answered = true;
    original(action);
  };

  // The resolve closes the takeover directly: one dismissal, no answer, and the relay hears of the
  // resolve.
  coordinator.receive({AttentionMessage::makeResolve("q1")});
  EXPECT_FALSE(h.takeover->showing);
  EXPECT_EQ(h.takeover->dismissals, 1);
  EXPECT_FALSE(answered);
  EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt);
  EXPECT_EQ(h.relay->resolves, std::vector<std::string>{"q1"});
}

TEST_F(AppCoordinatorTest, AnAlertThatLeftTheQueueClosesItsTakeoverAtTheNextRefresh) {
  AppCoordinator& coordinator = h.startWith({});
  coordinator.receive({AttentionMessage::makeAlert(question("q1", now()))});
  ASSERT_TRUE(h.takeover->showing);

  // Aging the alert by the queue's maximum age makes it leave the queue at the next refresh, which
  // closes its takeover.
  h.clock.advance(AttentionQueue::maxAgeSeconds);
  coordinator.refresh();
  EXPECT_FALSE(h.takeover->showing);
  EXPECT_EQ(h.takeover->dismissals, 1);
  EXPECT_TRUE(coordinator.attention().waiting().empty());
}

// ---- Suspend, clock and time zone ---------------------------------------------------------

TEST_F(AppCoordinatorTest, AfterATwoHourSuspendTheWakeShowsWhatCameDueWithinTheGraceOnly) {
  // Waking and a clock change must both lead to the same plan after the jump.
  for (bool byWake : {true, false}) {
    SCOPED_TRACE(byWake ? "wake" : "clock change");
    CoordinatorHarness fresh;
    const Date before = fresh.clock.now;
    // long-past came due an hour before the wake, far outside any grace.
    fresh.calendar->stored.push_back(meeting("long-past", before + 3600));
    // Still running at the wake, but its start lies beyond the grace.
    fresh.calendar->stored.push_back(meeting("past-grace", before + 7200 - 400, 60));
    // just-started began 100 s before the wake and is the only one expected to show.
    fresh.calendar->stored.push_back(meeting("just-started", before + 7200 - 100));
    fresh.startWith({});
    // Before the suspend the only one-shot is long-past's alert, 60 s before its start.
    ASSERT_EQ(fresh.scheduler->oneShots(), std::vector<Date>{before + 3600 - 60});

    // Asleep: nothing runs while the clock moves on.
    fresh.clock.advance(7200);
    if (byWake)
      fresh.systemChanges->onWake();
    else
      fresh.systemChanges->onClockChange();

    ASSERT_EQ(fresh.takeover->shows.size(), 1u);
    EXPECT_EQ(fresh.takeover->shows[0].meeting->id, "just-started");
    // The timer armed before the suspend was replaced and brings nothing more.
    fresh.scheduler->runDue();
    EXPECT_EQ(fresh.takeover->shows.size(), 1u);
  }
}

TEST_F(AppCoordinatorTest, ATimeZoneChangeReadsTheSystemZoneAgain) {
  h.startWith({});
  // A plain refresh does not look up the calendar again.
  int lookups = h.calendarLookups;
  h.coordinator->refresh();
  EXPECT_EQ(h.calendarLookups, lookups);

  h.zone = *Calendar::inZone("Asia/Tokyo");
  // Changing the fake's zone and reporting it costs exactly one lookup, and the system watcher
  // stays started.
  h.systemChanges->onTimeZoneChange();
  EXPECT_EQ(h.calendarLookups, lookups + 1);
  EXPECT_TRUE(h.systemChanges->started);
}

// ---- The daily preview --------------------------------------------------------------------

TEST_F(AppCoordinatorTest, TheDailyPreviewIsShownOnceADayAndRemembersTheDay) {
  AlertSettings settings;
  settings.dailyPreviewEnabled = true;
  settings.dailyPreviewMinutes = 10 * 60;  // the clock starts at 10:00 UTC
  add(meeting("standup", now() + 3600));
  add(meeting("review", now() + 4 * 3600));
  h.startWith(settings);

  ASSERT_EQ(h.banner->shows.size(), 1u);
  const BannerContent& shown = h.banner->shows[0].content;
  ASSERT_EQ(shown.kind, BannerContent::Kind::dailyPreview);
  EXPECT_EQ(shown.preview->count, 2);
  EXPECT_FALSE(shown.preview->titlesHidden);
  EXPECT_EQ(h.banner->shows[0].sound, std::nullopt);
  // The preview stores the fake clock's day under its key, which keeps it from showing again that
  // day.
  EXPECT_EQ(h.defaults.text(AppCoordinator::dailyPreviewLastDayKey), "2026-01-01");

  // Closed, then ten minutes later on the same day: the refresh brings no second preview.
  h.banner->answer(BannerAction::close());
  h.clock.advance(600);
  h.coordinator->refresh();
  EXPECT_EQ(h.banner->shows.size(), 1u);
}

// ---- Quick timer, sign-ins, auto-join -----------------------------------------------------

TEST_F(AppCoordinatorTest, AStoredTimerIsKeptWithinTheLaunchGraceAndDroppedAfterIt) {
  struct Case {
    double endedAgo;
    bool kept;
  };
  // Ended 299 s ago is kept and shown; ended 300 s ago is dropped, so the grace ends at 300.
  for (Case c : {Case{299, true}, Case{300, false}}) {
    SCOPED_TRACE(c.endedAgo);
    CoordinatorHarness fresh;
    // Stored with its end endedAgo seconds before the fake clock's now.
    QuickTimer stored{fresh.clock.now - c.endedAgo, 10};
    // start reads the timer from this defaults key as JSON text.
    fresh.defaults.setText("quickTimer", toJson(stored).dump());
    AppCoordinator& coordinator = fresh.startWith({});

    EXPECT_EQ(coordinator.quickTimer().has_value(), c.kept);
    // A dropped timer is also removed from the defaults, so it is not read again at the next
    // start.
    EXPECT_EQ(fresh.defaults.contains("quickTimer"), c.kept);
    if (!c.kept) {
      EXPECT_TRUE(fresh.takeover->shows.empty());
      continue;
    }
    ASSERT_EQ(fresh.takeover->shows.size(), 1u);
    const AttentionAlert& alert = *fresh.takeover->shows[0].alert;
    EXPECT_EQ(alert.id, "quick-timer");
    EXPECT_EQ(alert.kind, AttentionAlert::Kind::timer);
    EXPECT_EQ(alert.title, "Time's up");
    // The timer's takeover counts nothing else waiting.
    EXPECT_EQ(fresh.takeover->shows[0].moreWaiting, 0);
    EXPECT_TRUE(coordinator.showingTimer());
  }
}

TEST_F(AppCoordinatorTest, TheSignInSentenceNamesOneAccountOrCountsSeveral) {
  h.accounts.connected = {ConnectedAccount::make(AccountKind::google, "ada@example.com"),
                          ConnectedAccount::make(AccountKind::microsoft, "bob@example.com"),
                          ConnectedAccount::make(AccountKind::google, "cy@example.com")};
  // make builds without start; signInProblem is worked out from the accounts each time it is
  // asked.
  AppCoordinator& coordinator = h.make();
  EXPECT_EQ(coordinator.signInProblem(), std::nullopt);

  // needingSignIn holds account ids; one id names that account's kind and address.
  h.accounts.needingSignIn = {h.accounts.connected[1].id};
  EXPECT_EQ(coordinator.signInProblem(),
            "Your Microsoft sign-in for bob@example.com stopped working. Until you sign in again, its new and "
            "changed meetings won't alert.");

  // All three ids need sign-in, so the sentence counts them instead of naming one.
  for (const auto& account : h.accounts.connected)
    h.accounts.needingSignIn.insert(account.id);
  EXPECT_EQ(coordinator.signInProblem(),
            "3 calendar accounts need you to sign in again. Until then, their new and changed meetings won't "
            "alert.");
}

TEST_F(AppCoordinatorTest, ThePanelNamesWhatTheCalendarFolderCannotRead) {
  UnreadableCalendars unreadable;
  // The lambda captures by reference, so each change to unreadable shows at the next refresh.
  h.built.calendars.unreadable = [&unreadable] { return unreadable; };
  AppCoordinator& coordinator = h.startWith({});
  EXPECT_EQ(h.menuBar->states.back().calendarReadProblem, std::nullopt);

  unreadable = {{"/home/ada/.local/share/Pondrel/calendars/work/team"}, 1};
  coordinator.refresh();
  EXPECT_EQ(h.menuBar->states.back().calendarReadProblem,
            "Pondrel cannot read /home/ada/.local/share/Pondrel/calendars/work/team. Its meetings won't alert until "
            "it can.");

  // The total is 3 with the first path named, so the sentence says 3 - 1 = 2 more.
  unreadable = {{"/home/ada/.local/share/Pondrel/calendars/work/team/a.ics", "/x"}, 3};
  coordinator.refresh();
  EXPECT_EQ(h.menuBar->states.back().calendarReadProblem,
            "Pondrel cannot read /home/ada/.local/share/Pondrel/calendars/work/team/a.ics and 2 more calendar folders "
            "or files. Their meetings won't alert until it can.");
}

TEST_F(AppCoordinatorTest, AnExpiredSignInIsAnnouncedOnceWhenTheScreenIsFree) {
  h.accounts.connected = {ConnectedAccount::make(AccountKind::google, "ada@example.com")};
  h.accounts.needingSignIn = {h.accounts.connected[0].id};
  add(meeting("a", now() + 30));
  AppCoordinator& coordinator = h.startWith({});
  // The takeover is up, so the sign-in note waits, though the menu bar already shows the problem.
  ASSERT_TRUE(h.takeover->showing);
  EXPECT_TRUE(h.banner->shows.empty());
  EXPECT_EQ(h.menuBar->states.back().calendarProblem, coordinator.signInProblem());

  // Once the screen is free the note is shown, and after it is closed a refresh does not show it
  // again.
  h.takeover->answer(TakeoverAction::dismiss());
  ASSERT_EQ(h.banner->shows.size(), 1u);
  EXPECT_EQ(h.banner->shows[0].content,
            BannerContent::note("Calendar sign-in stopped", "Open Settings to connect it again."));
  h.banner->answer(BannerAction::close());
  coordinator.refresh();
  EXPECT_EQ(h.banner->shows.size(), 1u);
}

TEST_F(AppCoordinatorTest, AnAutomaticJoinOpensTheLinkAndIsCancelledWhileMeetingsAreOff) {
  MeetingEvent standup = meeting("standup", now() + 600);
  standup.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/123")};
  add(standup);
  AlertSettings settings;
  CalendarRule rule;
  rule.autoJoin = true;
  settings.calendarRules["work"] = rule;
  AppCoordinator& coordinator = h.startWith(settings);

  std::vector<Date> timers = h.scheduler->oneShots();
  // Auto-join on calendar work arms a one-shot at the standup's start.
  EXPECT_NE(std::find(timers.begin(), timers.end(), standup.start), timers.end());

  // With meetings off in the focus rule, the auto-join timer is taken away.
  h.focus->current.meetings = FocusRule::Meetings::off;
  h.focus->onChange();
  timers = h.scheduler->oneShots();
  EXPECT_EQ(std::find(timers.begin(), timers.end(), standup.start), timers.end());

  h.focus->current.meetings = FocusRule::Meetings::takeOver;
  h.focus->onChange();
  // Meetings back on; at the start time the due timer opens the link and settles the meeting
  // without a takeover.
  h.clock.now = standup.start;
  h.scheduler->runDue();
  EXPECT_EQ(h.linkLauncher->opened, std::vector<std::string>{"https://zoom.us/j/123"});
  EXPECT_TRUE(coordinator.handled().contains("standup"));
  EXPECT_TRUE(h.takeover->shows.empty());
}

// ---- State files --------------------------------------------------------------------------

TEST_F(AppCoordinatorTest, LoadingTheWaitingListWritesItBackAtMostOnceAndWhole) {
  std::filesystem::create_directories(h.dataFolder);
  AttentionQueue queue;
  queue.add(question("from-link", now() - 60));
  queue.add(question("from-agent", now() - 30));
  // Seeds two waiting questions, one marked as having come from a link.
  WaitingListStore(h.dataFolder / "waiting.json").save({queue, {"from-link"}});

  // Counts writes to waiting.json from here on, not the seeding save above.
  WriteCounter writes(h.dataFolder, "waiting.json");
  AppCoordinator& coordinator = h.make();
  h.takeover->showing = true;  // keeps the first plan from touching the queue
  coordinator.start();

  EXPECT_LE(writes.count(), 1);
  EXPECT_EQ(coordinator.linkAlertIDs(), std::set<std::string>{"from-link"});
  EXPECT_EQ(coordinator.attention().waiting().size(), 2u);
  WaitingListStore::Saved reread = WaitingListStore(h.dataFolder / "waiting.json").load();
  EXPECT_EQ(reread.linkAlertIDs, std::set<std::string>{"from-link"});
  EXPECT_EQ(reread.queue.waiting().size(), 2u);
}

// The first field of the saved memory is the handled set, as handled() shows after start.
TEST_F(AppCoordinatorTest, LoadingTheAlertMemoryDoesNotWriteItBack) {
  std::filesystem::create_directories(h.dataFolder);
  AlertMemoryStore(h.dataFolder / "alerts.json").save({{"a"}, {}, {}, {{"a", now() + 600}}});
  WriteCounter writes(h.dataFolder, "alerts.json");
  AppCoordinator& coordinator = h.make();
  h.takeover->showing = true;
  coordinator.start();
  EXPECT_EQ(writes.count(), 0);
  EXPECT_TRUE(coordinator.handled().contains("a"));
}

TEST_F(AppCoordinatorTest, ARefreshSavesTheAlertMemoryOnceHoweverMuchOfItChanged) {
  std::filesystem::create_directories(h.dataFolder);
  // An expired snooze of a live meeting, and a heads-up key of a meeting long gone.
  AlertMemoryStore(h.dataFolder / "alerts.json").save({{}, {{"a", now() - 10}}, {"gone|600"}, {}});
  add(meeting("a", now() + 30));
  // With meetings off, the due meeting is settled by the plan instead of shown.
  h.focus->current.meetings = FocusRule::Meetings::off;
  WriteCounter writes(h.dataFolder, "alerts.json");
  AppCoordinator& coordinator = h.make();
  coordinator.start();

  // Its end is learnt, the key dropped, the snooze cleared and the meeting settled: one write.
  EXPECT_EQ(writes.count(), 1);
  // Only the handled id and a's learnt end remain; the snooze and the stale key are gone.
  const AlertMemoryStore::Saved expected{{"a"}, {}, {}, {{"a", h.calendar->stored[0].end}}};
  EXPECT_EQ(AlertMemoryStore(h.dataFolder / "alerts.json").load(), expected);
  EXPECT_EQ(coordinator.handled(), expected.handled);
}

TEST_F(AppCoordinatorTest, EveryPresentClearsTheShowingFieldsOfTheOtherKinds) {
  AppCoordinator& coordinator = h.startWith({});
  coordinator.receive({AttentionMessage::makeAlert(question("q1", now()))});
  ASSERT_EQ(coordinator.showingAttentionID(), "q1");

  // The alert's window went away unanswered; then a meeting comes due.
  h.takeover->vanish();
  add(meeting("a", now() + 30));
  coordinator.refresh();
  ASSERT_EQ(shownMeetingIDs(), std::vector<std::string>{"a"});
  EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt);

  // Resolving the old alert must not close the meeting's takeover.
  coordinator.receive({AttentionMessage::makeResolve("q1")});
  EXPECT_TRUE(h.takeover->showing);
  EXPECT_EQ(h.takeover->dismissals, 0);
}

TEST_F(AppCoordinatorTest, TheSafetyTimerReadsTheInboxBeforeItPlans) {
  h.startWith({});
  const std::filesystem::path file = h.dataFolder / "inbox" / "q.json";
  // Written directly rather than through a hidden name, before the timer runs.
  std::ofstream(file) << R"({"id":"q9","source":"Codex","kind":"question","title":"Merge?"})";
  // The message is as old as its file; on the test's clock it was written just now.
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::from_sys(
                std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long long>(now().toUnix())))));
  EXPECT_TRUE(h.takeover->shows.empty());

  // Nothing shows until one safety interval passes; then the inbox is read, the question shown and
  // the relay told.
  h.scheduler->advance(AppCoordinator::safetyIntervalSeconds);
  ASSERT_EQ(h.takeover->shows.size(), 1u);
  EXPECT_EQ(h.takeover->shows[0].alert->id, "q9");
  EXPECT_EQ(h.relay->alerts, std::vector<std::string>{"q9"});
}

// ---- Menu bar and housekeeping ------------------------------------------------------------

TEST_F(AppCoordinatorTest, TheMenuBarGetsTheFirstEightUpcomingMeetings) {
  for (int i = 0; i < 10; ++i)
    add(meeting("m" + std::to_string(i), now() + 3600 + i * 60));
  // A meeting that already ended is left out of every upcoming list.
  add(meeting("over", now() - 3600, 30));
  AppCoordinator& coordinator = h.startWith({});

  const MenuBarState& state = h.menuBar->states.back();
  // The menu bar is capped at eight, while the coordinator and the widget feed get all ten.
  ASSERT_EQ(state.upcoming.size(), 8u);
  EXPECT_EQ(state.upcoming.front().id, "m0");
  EXPECT_TRUE(state.hasCalendarAccess);
  EXPECT_EQ(coordinator.upcoming().size(), 10u);
  EXPECT_EQ(h.widgetFeed->lastCount, 10u);
}

TEST_F(AppCoordinatorTest, WithoutCalendarAccessNothingIsReadAndTheMenuBarSaysSo) {
  add(meeting("a", now() + 30));
  // Without access the coordinator never reads the calendar, shows nothing and says so in the menu
  // bar.
  h.calendar->access = false;
  h.startWith({});
  EXPECT_EQ(h.calendar->reads, 0);
  EXPECT_TRUE(h.takeover->shows.empty());
  EXPECT_FALSE(h.menuBar->states.back().hasCalendarAccess);
}

}  // namespace
}  // namespace pondrel
