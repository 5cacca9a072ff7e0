/*
 * Tests RefreshPlan::make, which turns one snapshot of the app's inputs into everything a refresh
 * must do. That covers which takeover or banner to show, which alerts are due and how, heads-ups,
 * the daily preview, the automatic join, when to wake next, and what to remember or forget.
 * Sources bundles the inputs with defaults, and the make helper passes them on while counting how
 * often the sharing callback is asked. Helpers turn parts of the plan into short strings, so each
 * table row states its expectations as text. The plan holds pointers into the events it was built
 * from, so the sources must outlive it.
 */
#include "core/planning/RefreshPlan.h"

#include "PlanningFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Each row names only the sources it changes; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace pondrel {
namespace {

using namespace planning_test;
using Shown = RefreshPlan::Shown;

// Each row's times are offsets from 10:00 on the fixture's default Monday, and inSeconds reports
// wakes relative to this same moment.
const Date kNow = at(10, 0);

// Gives an event a join link. The URL must parse, since the parsed optional is dereferenced
// directly.
MeetingEvent withLink(MeetingEvent event, const std::string& url) {
  event.joinLink = MeetingLink{"Zoom", *Url::parse(url)};
  return event;
}

// Marks one calendar banner-only, leaving the rest of its rule as it was.
AlertSettings bannerOnlyCalendar(AlertSettings settings, const std::string& calendarID) {
  settings.calendarRules[calendarID].style = CalendarAlertStyle::bannerOnly;
  return settings;
}

// Replaces the heads-up leads with a single lead in seconds.
AlertSettings withHeadsUp(int seconds, AlertSettings settings = {}) {
  settings.headsUpSeconds = {seconds};
  return settings;
}

// Turns off holding while the screen is shared, so the sharing answer no longer matters.
AlertSettings withoutHolding() {
  AlertSettings settings;
  settings.holdWhileSharing = false;
  return settings;
}

// A question alert created at the given time; its id is what the takeover and the waiting list
// refer to.
AttentionAlert question(const std::string& id, Date createdAt) {
  AttentionAlert alert;
  alert.id = id;
  alert.source = "Claude";
  alert.kind = AttentionAlert::Kind::question;
  alert.title = "Which branch?";
  alert.createdAt = createdAt;
  return alert;
}

// Queues the alerts and records which of them came through a link. The link ids may name alerts
// that are not in the queue.
WaitingList waitingWith(const std::vector<AttentionAlert>& alerts, std::set<std::string> linkIDs = {}) {
  WaitingList list;
  for (const AttentionAlert& alert : alerts)
    list.queue.add(alert);
  list.linkAlertIDs = std::move(linkIDs);
  return list;
}

// A quick timer ending at endsAt. In these rows a timer whose end is at or before now counts as
// finished.
QuickTimer timerEnding(Date endsAt) {
  QuickTimer timer;
  timer.minutes = 5;
  timer.endsAt = endsAt;
  return timer;
}

/// Everything one plan is made from; a row changes what it needs.
struct Sources {
  std::vector<MeetingEvent> events;
  AlertSettings settings;
  AlertMemory::Remembered memory;
  WaitingList waiting;
  FocusRule rule;
  // What the sharing callback answers; whether it is asked at all is counted separately.
  bool sharing = false;
  // The running app's state between refreshes: what is on screen, the timer, the last preview day,
  // and id sets carried over from earlier plans.
  RefreshPlan::Session session;
  Date now = kNow;
};

// The plan together with the number of times the sharing detector was asked.
struct Made {
  RefreshPlan plan;
  int asked = 0;
};

/// The plan points into the sources' events, so they must outlive it: no temporaries.
Made make(Sources&&) = delete;
// Passes every source to RefreshPlan::make. The lambda bumps asked before answering, so a row can
// check that the detector is called only when its answer matters.
Made make(const Sources& sources) {
  Made made;
  made.plan = RefreshPlan::make(
      sources.events, sources.settings, sources.memory, sources.waiting, sources.rule,
      [&] {
        ++made.asked;
        return sources.sharing;
      },
      sources.now, utc(), sources.session);
  return made;
}

// Writes the takeover as an optional "held " prefix and its kind, and for meetings the id followed
// by +id for each companion. Writes "-" when there is no takeover.
std::string takeoverOf(const RefreshPlan& plan) {
  if (!plan.takeover)
    return "-";
  std::string text = plan.takeover->held ? "held " : "";
  switch (plan.takeover->kind) {
  case RefreshPlan::Takeover::Kind::meeting:
    text += "meeting " + plan.takeover->meeting->id;
    for (const MeetingCompanion& companion : plan.takeover->companions)
      text += "+" + companion.event.id;
    return text;
  case RefreshPlan::Takeover::Kind::timer:
    return text + "timer";
  case RefreshPlan::Takeover::Kind::attention:
    return text + "attention " + plan.takeover->attention->id;
  }
  return text;
}

const char* nameOf(Shown shown) {
  switch (shown) {
  case Shown::takeover:
    return "takeover";
  case Shown::banner:
    return "banner";
  case Shown::held:
    return "held";
  case Shown::silenced:
    return "silenced";
  case Shown::later:
    return "later";
  }
  return "?";
}

// Lists the due alerts in plan order as id:shown pairs separated by spaces, or "-" when there are
// none.
std::string dueOf(const RefreshPlan& plan) {
  std::string text;
  for (const RefreshPlan::DueAlert& due : plan.due)
    text += (text.empty() ? "" : " ") + due.event->id + ":" + nameOf(due.shown);
  return text.empty() ? "-" : text;
}

// A std::set iterates in sorted order, so the text is the same whatever order the ids were added
// in.
std::string joined(const std::set<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids)
    text += (text.empty() ? "" : " ") + id;
  return text.empty() ? "-" : text;
}

std::string idOf(const MeetingEvent* event) { return event ? event->id : "-"; }

// Seconds from kNow to the date, truncated to a whole number, or "-" when there is no date.
std::string inSeconds(const std::optional<Date>& date) {
  if (!date)
    return "-";
  return std::to_string(static_cast<long long>(*date - kNow));
}

// ---- What is due and how it is shown ------------------------------------------------------

TEST(RefreshPlanTest, WhatIsDueAndHowItIsShown) {
  // Each row checks the takeover, the meeting banner, the heads-up banner, the due list and the
  // handled set after one plan.
  struct Row {
    const char* name;
    Sources sources;
    std::string takeover;
    std::string banner;
    std::string headsUp;
    std::string due;
    std::string handled;
  };
  // From these rows: a takeover stays unhandled, while banner-only meetings are handled at once. A
  // full-screen meeting makes any banner give way and carries nearby meetings as companions.
  // Sharing holds takeovers but never banners. Meetings outrank a finished timer, which outranks a
  // waiting question. Focus can turn meetings off, which settles them unseen, or into banners, and
  // it can hold questions back.
  const std::vector<Row> rows = {
      {"a due meeting takes over and is not yet handled",
       {.events = {meeting("a", kNow + 30)}},
       "meeting a",
       "-",
       "-",
       "a:takeover",
       "-"},
      {"meetings off settles the due one unseen and records the heads-up that came due",
       {.events = {meeting("a", kNow + 30), meeting("b", kNow + 590)},
        .settings = withHeadsUp(600),
        .rule = {FocusRule::Meetings::off, FocusRule::Questions::takeOver}},
       "-",
       "-",
       "-",
       "a:silenced",
       "a"},
      {"banner-only meetings give one banner for the earliest start and are all handled",
       {.events = {inCalendar(meeting("later", kNow + 50), "side"), inCalendar(meeting("sooner", kNow + 20), "side")},
        .settings = bannerOnlyCalendar({}, "side")},
       "-",
       "sooner",
       "-",
       "sooner:banner later:banner",
       "later sooner"},
      {"Focus banner-only turns a full-screen meeting into a banner",
       {.events = {meeting("a", kNow + 30)}, .rule = {FocusRule::Meetings::bannerOnly, FocusRule::Questions::takeOver}},
       "-",
       "a",
       "-",
       "a:banner",
       "a"},
      {"a full-screen and a banner-only meeting give a takeover and no banner",
       {.events = {meeting("full", kNow + 40), inCalendar(meeting("side", kNow + 10), "side")},
        .settings = bannerOnlyCalendar({}, "side")},
       // The banner-only meeting still rides along on the takeover as a companion.
       "meeting full+side",
       "-",
       "-",
       "side:banner full:takeover",
       "side"},
      {"a double-booked meeting takes over with its companion",
       {.events = {meeting("a", kNow + 30), meeting("b", kNow + 200, 45)}},
       "meeting a+b",
       "-",
       "-",
       "a:takeover",
       "-"},
      {"a second full-screen meeting due waits for the first",
       {.events = {meeting("a", kNow + 10), meeting("b", kNow + 50, 30)}},
       "meeting a+b",
       "-",
       "-",
       "a:takeover b:later",
       "-"},
      {"while sharing a due meeting is held",
       {.events = {meeting("a", kNow + 30)}, .sharing = true},
       "held meeting a",
       "-",
       "-",
       "a:held",
       "-"},
      {"shown anyway despite the sharing, it takes over",
       {.events = {meeting("a", kNow + 30)}, .sharing = true, .session = {.showDespiteSharing = {"a"}}},
       "meeting a",
       "-",
       "-",
       "a:takeover",
       "-"},
      {"with holding off the sharing does not matter",
       {.events = {meeting("a", kNow + 30)}, .settings = withoutHolding(), .sharing = true},
       "meeting a",
       "-",
       "-",
       "a:takeover",
       "-"},
      {"while sharing a banner-only meeting still shows its banner",
       {.events = {inCalendar(meeting("a", kNow + 30), "side")},
        .settings = bannerOnlyCalendar({}, "side"),
        .sharing = true},
       "-",
       "a",
       "-",
       "a:banner",
       "a"},
      {"a due heads-up shows the earliest meeting's banner",
       {.events = {meeting("a", kNow + 880), meeting("b", kNow + 1000)}, .settings = withHeadsUp(900)},
       "-",
       "-",
       "a",
       "-",
       "-"},
      {"a heads-up is not shown while sharing, but is recorded",
       {.events = {meeting("a", kNow + 880)}, .settings = withHeadsUp(900), .sharing = true},
       "-",
       "-",
       "-",
       "-",
       "-"},
      {"a heads-up gives way to a due meeting",
       {.events = {meeting("a", kNow + 30), meeting("b", kNow + 880)}, .settings = withHeadsUp(900)},
       "meeting a",
       "-",
       "-",
       "a:takeover",
       "-"},
      {"a finished timer takes over", {.session = {.quickTimer = timerEnding(kNow - 1)}}, "timer", "-", "-", "-", "-"},
      {"a finished timer is held while sharing",
       {.sharing = true, .session = {.quickTimer = timerEnding(kNow)}},
       "held timer",
       "-",
       "-",
       "-",
       "-"},
      {"a due meeting comes before a finished timer",
       {.events = {meeting("a", kNow + 30)}, .session = {.quickTimer = timerEnding(kNow - 1)}},
       "meeting a",
       "-",
       "-",
       "a:takeover",
       "-"},
      {"a waiting question takes over",
       {.waiting = waitingWith({question("q1", kNow)})},
       "attention q1",
       "-",
       "-",
       "-",
       "-"},
      {"a finished timer comes before a waiting question",
       {.waiting = waitingWith({question("q1", kNow)}), .session = {.quickTimer = timerEnding(kNow - 1)}},
       "timer",
       "-",
       "-",
       "-",
       "-"},
      {"a waiting question is held while sharing",
       {.waiting = waitingWith({question("q1", kNow)}), .sharing = true},
       "held attention q1",
       "-",
       "-",
       "-",
       "-"},
      {"Focus holding questions keeps a waiting question back",
       {.waiting = waitingWith({question("q1", kNow)}),
        .rule = {FocusRule::Meetings::takeOver, FocusRule::Questions::hold}},
       "-",
       "-",
       "-",
       "-",
       "-"},
      {"with attention alerts off only a link's question takes over",
       {.settings =
            [] {
              // With attention alerts switched off, only a question whose id is in linkAlertIDs
              // can take over, even though the other question is older.
              AlertSettings settings;
              settings.attentionAlertsEnabled = false;
              return settings;
            }(),
        .waiting = waitingWith({question("agent", kNow - 20), question("link", kNow)}, {"link"})},
       "attention link",
       "-",
       "-",
       "-",
       "-"},
  };
  // Each row builds its own plan from sources that live in rows for the whole loop, so the
  // pointers inside the plan stay valid while it is checked.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Made made = make(row.sources);
    EXPECT_EQ(takeoverOf(made.plan), row.takeover);
    EXPECT_EQ(idOf(made.plan.meetingBanner), row.banner);
    EXPECT_EQ(idOf(made.plan.headsUp), row.headsUp);
    EXPECT_EQ(dueOf(made.plan), row.due);
    EXPECT_EQ(joined(made.plan.memory.handled), row.handled);
  }
}

// A banner-only meeting while sharing: plan.sharing reports the detector's answer, and the banner
// still shows.
TEST(RefreshPlanTest, ABannerOfAMeetingHeldForSharingSaysSo) {
  const Sources sources{.events = {inCalendar(meeting("a", kNow + 30), "side")},
                        .settings = bannerOnlyCalendar({}, "side"),
                        .sharing = true};
  Made made = make(sources);
  EXPECT_TRUE(made.plan.sharing);
  EXPECT_EQ(idOf(made.plan.meetingBanner), "a");
  // A banner is never held back itself, so nothing holds the menu bar.
  EXPECT_FALSE(made.plan.holding);
}

// A heads-up that comes due is added to shownHeadsUps as id|lead whether it is shown, hidden by
// sharing or silenced by Focus, so it cannot fire again later. One not yet due is not recorded,
// and neither is one that comes due while a takeover stays on screen.
TEST(RefreshPlanTest, DueHeadsUpsAreRecordedWhetherOrNotTheyShow) {
  struct Row {
    const char* name;
    Sources sources;
    std::string shown;
  };
  const std::vector<Row> rows = {
      {"shown", {.events = {meeting("a", kNow + 880)}, .settings = withHeadsUp(900)}, "a|900"},
      {"while sharing", {.events = {meeting("a", kNow + 880)}, .settings = withHeadsUp(900), .sharing = true}, "a|900"},
      {"meetings off",
       {.events = {meeting("b", kNow + 590)},
        .settings = withHeadsUp(600),
        .rule = {FocusRule::Meetings::off, FocusRule::Questions::takeOver}},
       "b|600"},
      {"not yet due", {.events = {meeting("a", kNow + 1000)}, .settings = withHeadsUp(900)}, "-"},
      {"a takeover stays up",
       {.events = {meeting("a", kNow + 880)}, .settings = withHeadsUp(900), .session = {.takeoverShowing = true}},
       "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(joined(make(row.sources).plan.memory.shownHeadsUps), row.shown);
  }
}

// ---- Asking the sharing detector ----------------------------------------------------------

TEST(RefreshPlanTest, TheDetectorIsAskedOnlyWhenItsAnswerMattersAndOnlyOnce) {
  // Nothing due, or holding switched off, means no call to the detector. A due meeting and a due
  // preview together still make only one call, so the answer is asked once and reused within make.
  // The preview at 600 minutes is due exactly at kNow.
  struct Row {
    const char* name;
    Sources sources;
    int asked;
  };
  AlertSettings previewAtTen;
  previewAtTen.dailyPreviewEnabled = true;
  previewAtTen.dailyPreviewMinutes = 10 * 60;
  const std::vector<Row> rows = {
      {"nothing due", {.events = {meeting("a", kNow + 3600)}, .sharing = true}, 0},
      {"holding off", {.events = {meeting("a", kNow + 30)}, .settings = withoutHolding(), .sharing = true}, 0},
      {"a due meeting", {.events = {meeting("a", kNow + 30)}, .sharing = true}, 1},
      {"a due meeting and a due preview",
       {.events = {meeting("a", kNow + 30)}, .settings = previewAtTen, .sharing = true},
       1},
      {"a due preview only", {.events = {meeting("a", kNow + 3600)}, .settings = previewAtTen, .sharing = true}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(make(row.sources).asked, row.asked);
  }
}

// ---- The next wake ------------------------------------------------------------------------

TEST(RefreshPlanTest, TheNextWakeIsTheEarliestFutureCandidate) {
  // The wake is the soonest future candidate. A meeting's alert comes 60 seconds before its start,
  // so a meeting at 3600 wakes the app at 3540. In the heads-up row, b's banner fires at 100,
  // ahead of a's alert at 820. Something held for sharing re-checks in five seconds. A takeover
  // being presented or already on screen leaves wake empty.
  struct Row {
    const char* name;
    Sources sources;
    std::string wakeIn;
  };
  AlertSettings previewAtEleven;
  previewAtEleven.dailyPreviewEnabled = true;
  previewAtEleven.dailyPreviewMinutes = 11 * 60;
  const std::vector<Row> rows = {
      {"nothing", {}, "-"},
      {"a heads-up ahead of the alerts",
       {.events = {meeting("a", kNow + 880), meeting("b", kNow + 1000)}, .settings = withHeadsUp(900)},
       "100"},
      {"the alert of a meeting", {.events = {meeting("b", kNow + 3600)}}, "3540"},
      {"a running timer", {.session = {.quickTimer = timerEnding(kNow + 240)}}, "240"},
      {"a question's reminder",
       {.waiting =
            [] {
              WaitingList list = waitingWith({question("q1", kNow - 60)});
              list.queue.remind("q1", kNow + 300);
              return list;
            }()},
       "300"},
      {"the daily preview", {.settings = previewAtEleven}, "3600"},
      {"something held looks again in five seconds",
       {.events = {meeting("a", kNow + 30), meeting("b", kNow + 3600)}, .sharing = true},
       "5"},
      {"a presented takeover brings the next plan itself", {.events = {meeting("a", kNow + 30)}}, "-"},
      {"a takeover on screen stays",
       {.events = {meeting("b", kNow + 3600)},
        .session = {.takeoverShowing = true, .showingMeetingIDs = {"x"}, .showingMeetingEnds = {kNow + 600}}},
       "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(inSeconds(make(row.sources).plan.wake), row.wakeIn);
  }
}

// ---- A takeover already on screen ---------------------------------------------------------

TEST(RefreshPlanTest, ATakeoverOnScreenStaysUnlessWhatItShowsIsOver) {
  // A takeover on screen stays while any meeting it shows has not ended, or while its question
  // still waits. When all the ends are at or before now, it closes as stale and those meetings
  // become handled. A question that is resolved, or has reached maxAgeSeconds, closes the takeover
  // without marking anything handled.
  struct Row {
    const char* name;
    Sources sources;
    RefreshPlan::StaleClose close;
    bool stays;
    std::string handled;
  };
  // The ids and ends pair up by position: a ended ten minutes ago and b still has ten minutes to
  // run.
  const RefreshPlan::Session twoMeetings{
      .takeoverShowing = true, .showingMeetingIDs = {"a", "b"}, .showingMeetingEnds = {kNow - 600, kNow + 600}};
  RefreshPlan::Session bothOver = twoMeetings;
  bothOver.showingMeetingEnds = {kNow - 600, kNow};
  const RefreshPlan::Session onQuestion{.takeoverShowing = true, .showingAttentionID = "q1"};
  const std::vector<Row> rows = {
      {"one of two meetings is still on", {.session = twoMeetings}, RefreshPlan::StaleClose::none, true, "-"},
      {"both meetings are over", {.session = bothOver}, RefreshPlan::StaleClose::meeting, false, "a b"},
      {"its question is still waiting",
       {.waiting = waitingWith({question("q1", kNow)}), .session = onQuestion},
       RefreshPlan::StaleClose::none,
       true,
       "-"},
      {"its question was resolved", {.session = onQuestion}, RefreshPlan::StaleClose::attention, false, "-"},
      {"its question expired",
       {.waiting = waitingWith({question("q1", kNow - AttentionQueue::maxAgeSeconds)}), .session = onQuestion},
       RefreshPlan::StaleClose::attention,
       false,
       "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Made made = make(row.sources);
    EXPECT_EQ(made.plan.staleClose, row.close);
    EXPECT_EQ(made.plan.takeoverStays, row.stays);
    EXPECT_EQ(joined(made.plan.memory.handled), row.handled);
  }
}

// While a takeover stays, every due meeting, the banner-only one included, is listed as later and
// nothing is settled. The plan is not quiet.
TEST(RefreshPlanTest, WhileATakeoverStaysNothingIsShownOrSettled) {
  const Sources sources{.events = {meeting("a", kNow + 30), inCalendar(meeting("side", kNow + 20), "side")},
                        .settings = bannerOnlyCalendar({}, "side"),
                        .sharing = true,
                        .session = {.takeoverShowing = true}};
  Made made = make(sources);
  EXPECT_TRUE(made.plan.takeoverStays);
  EXPECT_EQ(takeoverOf(made.plan), "-");
  EXPECT_EQ(idOf(made.plan.meetingBanner), "-");
  EXPECT_EQ(dueOf(made.plan), "side:later a:later");
  EXPECT_TRUE(made.plan.memory.handled.empty());
  EXPECT_FALSE(made.plan.quiet);
  // The menu bar is told of the hold only when the screen is free of the takeover.
  EXPECT_TRUE(made.plan.holding);
}

// ---- Forgetting what is over --------------------------------------------------------------

TEST(RefreshPlanTest, WhatIsOverIsForgotten) {
  // Handled ids and snoozes of meetings that have ended are dropped. Ids that left the events are
  // kept when knownEnds puts their end after now, and dropped when that end has passed. A heads-up
  // key survives while its meeting, a waiting question or the running timer still stands behind
  // it. id|with|bar|60 is kept because its id, bars included, is still an event.
  AlertMemory::Remembered memory;
  memory.handled = {"ended", "live", "gone-but-known"};
  memory.snoozedUntil = {{"live", kNow + 60}, {"ended", kNow + 60}};
  memory.knownEnds = {{"gone-but-known", kNow + 600}, {"gone", kNow - 1}};
  memory.shownHeadsUps = {"live|600", "ended|600", "gone-but-known|300", "q1|60", "id|with|bar|60", "quick-timer|1"};
  Sources sources{
      .events = {meeting("ended", kNow - 1800, 30), meeting("live", kNow + 3600), meeting("id|with|bar", kNow + 7200)},
      .memory = memory,
      .waiting = waitingWith({question("q1", kNow - 60)}),
      .session = {.quickTimer = timerEnding(kNow + 600),
                  .autoJoinPassedOver = {"ended", "live", "gone-but-known"},
                  .heldNotified = {"ended", "live", "q1", "quick-timer", "gone-but-known", "gone"},
                  .showDespiteSharing = {"ended", "q1"}},
  };
  Made made = make(sources);
  EXPECT_EQ(joined(made.plan.memory.handled), "gone-but-known live");
  EXPECT_EQ(made.plan.memory.snoozedUntil, (std::map<std::string, Date>{{"live", kNow + 60}}));
  EXPECT_EQ(joined(made.plan.memory.shownHeadsUps), "gone-but-known|300 id|with|bar|60 live|600 q1|60 quick-timer|1");
  // The automatic join forgets only what left the calendar, not what is merely remembered.
  EXPECT_EQ(joined(made.plan.autoJoinPassedOver), "live");
  // heldNotified keeps live meetings, the waiting question and the timer, and drops ended and
  // gone. showDespiteSharing keeps only q1.
  EXPECT_EQ(joined(made.plan.heldNotified), "gone-but-known live q1 quick-timer");
  EXPECT_EQ(joined(made.plan.showDespiteSharing), "q1");

  // The timer's id is live only while a timer runs.
  sources.session.quickTimer.reset();
  EXPECT_EQ(joined(make(sources).plan.heldNotified), "gone-but-known live q1");
}

// A shown heads-up key is kept one second before its meeting ends and is dropped once now reaches
// the end.
TEST(RefreshPlanTest, AHeadsUpKeyIsKeptUntilItsMeetingEnds) {
  const MeetingEvent soon = meeting("soon", kNow + 590, 10);
  struct Row {
    Date now;
    bool kept;
  };
  for (const Row& row : {Row{soon.end - 1, true}, Row{soon.end, false}}) {
    SCOPED_TRACE(row.kept);
    Sources sources{.events = {soon}, .settings = withHeadsUp(600), .now = row.now};
    sources.memory.shownHeadsUps = {"soon|600"};
    EXPECT_EQ(make(sources).plan.memory.shownHeadsUps.contains("soon|600"), row.kept);
  }
}

// A question exactly maxAgeSeconds old has expired. linkAlertIDs is reduced to ids still waiting,
// so old and resolved disappear.
TEST(RefreshPlanTest, TheWaitingListExpiresAndKeepsLinkIDsOnlyOfWaitingAlerts) {
  const Sources sources{
      .waiting = waitingWith({question("old", kNow - AttentionQueue::maxAgeSeconds), question("fresh", kNow - 60)},
                             {"old", "fresh", "resolved"})};
  Made made = make(sources);
  ASSERT_EQ(made.plan.waiting.queue.waiting().size(), 1u);
  EXPECT_EQ(made.plan.waiting.queue.waiting()[0].id, "fresh");
  EXPECT_EQ(joined(made.plan.waiting.linkAlertIDs), "fresh");
}

// A mute whose date is at or before now is dropped. settingsWithoutFinishedMutes is filled only
// when some mute was removed, and stays empty when nothing changed.
TEST(RefreshPlanTest, MutesOfMeetingsThatAreOverAreDropped) {
  AlertSettings settings;
  settings.mutedMeetings = {{"over", kNow}, {"on", kNow + 60}};
  const Sources sources{.settings = settings};
  Made made = make(sources);
  ASSERT_TRUE(made.plan.settingsWithoutFinishedMutes);
  EXPECT_EQ(made.plan.settingsWithoutFinishedMutes->mutedMeetings, (std::map<std::string, Date>{{"on", kNow + 60}}));

  settings.mutedMeetings.erase("over");
  const Sources unchanged{.settings = settings};
  EXPECT_FALSE(make(unchanged).plan.settingsWithoutFinishedMutes);
}

// upcoming keeps, in event order, the events from included calendars that have not ended. The one
// under way since 09:50 stays, while the one that ended at 09:30 and the one in the disabled
// calendar go.
TEST(RefreshPlanTest, UpcomingHoldsTheIncludedEventsThatHaveNotEnded) {
  AlertSettings settings;
  settings.disabledCalendarIDs = {"off"};
  const Sources sources{.events = {meeting("over", kNow - 3600, 30), meeting("on", kNow - 600),
                                   inCalendar(meeting("hidden", kNow + 600), "off"), meeting("next", kNow + 600)},
                        .settings = settings};
  const std::vector<MeetingEvent>& events = sources.events;
  Made made = make(sources);
  ASSERT_EQ(made.plan.upcoming.size(), 2u);
  // Views into the events the plan was made from, not copies.
  EXPECT_EQ(made.plan.upcoming[0], &events[1]);
  EXPECT_EQ(made.plan.upcoming[1], &events[3]);
}

// Even when sharing holds the takeover, due, takeover and headsUps all point at the source events,
// which the address comparisons confirm.
TEST(RefreshPlanTest, WhatIsDueAndShownPointsIntoTheEvents) {
  const Sources sources{
      .events = {meeting("a", kNow + 30), meeting("b", kNow + 880)}, .settings = withHeadsUp(900), .sharing = true};
  const std::vector<MeetingEvent>& events = sources.events;
  Made made = make(sources);
  ASSERT_EQ(made.plan.due.size(), 1u);
  EXPECT_EQ(made.plan.due[0].event, &events[0]);
  ASSERT_TRUE(made.plan.takeover);
  EXPECT_EQ(made.plan.takeover->meeting, &events[0]);
  ASSERT_EQ(made.plan.headsUps.size(), 1u);
  EXPECT_EQ(made.plan.headsUps[0].event, &events[1]);
}

// pauseEnded becomes true once now reaches pausedUntil. It is false with no pause, and false while
// the end is still a second away.
TEST(RefreshPlanTest, AnExpiredPauseEndsAtItsEndAndNotBefore) {
  struct Row {
    std::optional<Date> pausedUntil;
    bool ended;
  };
  for (const Row& row : {Row{std::nullopt, false}, Row{kNow + 1, false}, Row{kNow, true}, Row{kNow - 1, true}}) {
    AlertSettings settings;
    settings.pausedUntil = row.pausedUntil;
    EXPECT_EQ(RefreshPlan::pauseEnded(settings, kNow), row.ended);
  }
}

// ---- The automatic join -------------------------------------------------------------------

TEST(RefreshPlanTest, TheAutomaticJoin) {
  // Only calendars whose rule has autoJoin set take part; here that is the fixture's work
  // calendar.
  AlertSettings autoJoin;
  autoJoin.calendarRules["work"].autoJoin = true;
  const MeetingEvent standup = withLink(meeting("standup", kNow), "https://zoom.us/j/123");
  const MeetingEvent other = withLink(meeting("other", kNow), "https://zoom.us/j/456");
  struct Row {
    const char* name;
    Sources sources;
    bool runs;
    std::string joined;
    bool closesTakeover;
    std::string wakeIn;
    std::string handled;
  };
  // A meeting ahead sets autoJoinWake to its start, and at its start it is joined and handled. If
  // the takeover on screen shows that meeting, the plan closes it; a takeover of another meeting
  // stays. Focus with meetings off stops the feature entirely.
  const std::vector<Row> rows = {
      {"a meeting ahead sets the wake at its start",
       {.events = {withLink(meeting("standup", kNow + 600), "https://zoom.us/j/123")}, .settings = autoJoin},
       true,
       "-",
       false,
       "600",
       "-"},
      {"meetings off stops it",
       {.events = {withLink(meeting("standup", kNow + 600), "https://zoom.us/j/123")},
        .settings = autoJoin,
        .rule = {FocusRule::Meetings::off, FocusRule::Questions::takeOver}},
       false,
       "-",
       false,
       "-",
       "-"},
      {"a meeting at its start is joined and handled",
       {.events = {standup}, .settings = autoJoin},
       true,
       "standup",
       false,
       "-",
       "standup"},
      {"its takeover closes",
       {.events = {standup},
        .settings = autoJoin,
        .session = {.takeoverShowing = true, .showingMeetingIDs = {"standup"}, .showingMeetingEnds = {standup.end}}},
       true,
       "standup",
       true,
       "-",
       "standup"},
      {"another meeting's takeover stays",
       {.events = {standup, meeting("x", kNow - 60)},
        .settings = autoJoin,
        .session = {.takeoverShowing = true, .showingMeetingIDs = {"x"}, .showingMeetingEnds = {kNow + 1740}}},
       true,
       "standup",
       false,
       "-",
       "standup"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Made made = make(row.sources);
    EXPECT_EQ(made.plan.autoJoinRuns, row.runs);
    EXPECT_EQ(made.plan.autoJoin ? made.plan.autoJoin->id : "-", row.joined);
    EXPECT_EQ(made.plan.autoJoinClosesTakeover, row.closesTakeover);
    EXPECT_EQ(inSeconds(made.plan.autoJoinWake), row.wakeIn);
    EXPECT_EQ(joined(made.plan.memory.handled), row.handled);
  }

  // Two at once: one is joined, the other passed over for good.
  const Sources bothSources{.events = {standup, other}, .settings = autoJoin};
  Made both = make(bothSources);
  ASSERT_TRUE(both.plan.autoJoin);
  std::set<std::string> expected = {"standup", "other"};
  // Which of the two is joined is not fixed here, so the expected passed-over set is whichever id
  // remains.
  expected.erase(both.plan.autoJoin->id);
  EXPECT_EQ(both.plan.autoJoinPassedOver, expected);
}

// ---- The daily preview --------------------------------------------------------------------

TEST(RefreshPlanTest, TheDailyPreviewIsPlannedOnlyWhenNothingTakesOver) {
  // The preview at 600 minutes is due at kNow. It is planned unless a meeting takes over or
  // today's key is already stored. Sharing still lets it through but hides the titles, which
  // leaves rows empty, and a meeting held for sharing leaves room for it. dailyPreviewDay is the
  // key to store once the preview is shown.
  AlertSettings settings;
  settings.dailyPreviewEnabled = true;
  settings.dailyPreviewMinutes = 10 * 60;
  struct Row {
    const char* name;
    Sources sources;
    bool planned;
    bool titlesHidden;
  };
  const std::vector<Row> rows = {
      {"due", {.events = {meeting("standup", kNow + 3600)}, .settings = settings}, true, false},
      {"while sharing, without titles",
       {.events = {meeting("standup", kNow + 3600)}, .settings = settings, .sharing = true},
       true,
       true},
      {"shown today already",
       {.events = {meeting("standup", kNow + 3600)}, .settings = settings, .session = {.lastPreviewDay = "2026-03-09"}},
       false,
       false},
      {"a meeting takes over", {.events = {meeting("a", kNow + 30)}, .settings = settings}, false, false},
      {"a held meeting leaves room for it",
       {.events = {meeting("a", kNow + 30), meeting("standup", kNow + 3600)}, .settings = settings, .sharing = true},
       true,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Made made = make(row.sources);
    ASSERT_EQ(made.plan.dailyPreview.has_value(), row.planned);
    if (!row.planned)
      continue;
    EXPECT_EQ(made.plan.dailyPreview->titlesHidden, row.titlesHidden);
    EXPECT_EQ(made.plan.dailyPreview->rows.empty(), row.titlesHidden);
    EXPECT_EQ(made.plan.dailyPreviewDay, "2026-03-09");
  }
}

}  // namespace
}  // namespace pondrel
