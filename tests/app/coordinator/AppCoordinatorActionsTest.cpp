/*
 * Drives the app coordinator through a harness of fakes and checks how it answers each user
 * action: takeover answers, menu-bar requests, hot keys, custom links, widget links, running late,
 * the test takeover and the main window. A test starts the coordinator with h.startWith and some
 * settings, acts through one fake, then checks the coordinator's state, the fakes' records, the
 * clipboard or files in the harness's data folder. Table-driven tests build a fresh harness for
 * each case, so no state carries over between rows. Time moves only when a test advances the fake
 * clock or scheduler and calls refresh.
 */
#include "app/coordinator/AppCoordinator.h"
#include "app/state/WaitingListStore.h"
#include "core/model/PondrelLink.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/WriteCounter.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <QPushButton>
#include <QSpontaneKeyEvent>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace pondrel {
namespace {

using testing::CoordinatorHarness;
using testing::meeting;
using testing::WriteCounter;

// Parses a link for test data. A parse failure is reported as a test failure, and an empty Url is
// returned so the test can carry on.
Url url(const std::string& text) {
  std::optional<Url> parsed = Url::parse(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(Url());
}

// Gives the meeting a join link; the default is the link that the takeover, join-key and widget
// tests expect to see opened.
MeetingEvent withLink(MeetingEvent event, const std::string& link = "https://zoom.us/j/1") {
  event.joinLink = MeetingLink{"Zoom", url(link)};
  return event;
}

// An agent's alert with a fixed source and title; only the id, kind and creation time change from
// test to test.
AttentionAlert alertOf(const std::string& id, AttentionAlert::Kind kind, Date createdAt) {
  AttentionAlert alert;
  alert.id = id;
  alert.source = "Claude";
  alert.kind = kind;
  alert.title = "Which branch?";
  alert.createdAt = createdAt;
  return alert;
}

/// Asks `window` to close as the window system does when the user closes it; whether the
/// window agreed.
bool closeAsTheUser(QWidget& window) {
  // Marked as spontaneous, the close looks like it comes from the window system; the main window
  // treats that differently from the program's own close.
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  // Straight to notify: sendEvent would mark the event as the program's own.
  QCoreApplication::instance()->notify(&window, &close);
  // The window refuses a close by ignoring the event; the result is compared with whether the row
  // expects the window to be minimised instead.
  return close.isAccepted();
}

class AppCoordinatorActionsTest : public ::testing::Test {
protected:
  Date now() const { return h.clock.now; }
  void add(const MeetingEvent& event) { h.calendar->stored.push_back(event); }
  /// Lets queued work (the settings subscription) run.
  static void settle() { QCoreApplication::processEvents(); }
  // The tests count the coordinator's plans through the widget feed's updates.
  int refreshes() const { return h.widgetFeed->updates; }
  // Custom links are answered only when linksEnabled is on, as the link-outcome test shows for
  // links off.
  static AlertSettings linksOn() {
    AlertSettings settings;
    settings.linksEnabled = true;
    return settings;
  }

  CoordinatorHarness h;
};

// ---- Takeover answers ---------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, EveryAnswerOfADoubleBookedTakeoverActsOnAllItsMeetings) {
  // Each case gives an answer, whether it handles or snoozes both meetings, the snooze length for
  // snoozes, and what should be launched, opened or completed.
  enum class Expect { done, snoozed };
  struct Case {
    TakeoverAction answer;
    Expect expect;
    double snoozeFromNow;  // for snoozed
    std::vector<std::string> launched, opened, completed;
  };
  const Case cases[] = {
      {TakeoverAction::join(url("https://zoom.us/j/1")), Expect::done, 0, {"https://zoom.us/j/1"}, {}, {}},
      {TakeoverAction::snooze(300), Expect::snoozed, 300, {}, {}, {}},
      {TakeoverAction::snoozeUntilStart(), Expect::snoozed, 30, {}, {}, {}},
      {TakeoverAction::openMap(url("https://maps.example/x")), Expect::done, 0, {}, {"https://maps.example/x"}, {}},
      {TakeoverAction::complete(), Expect::done, 0, {}, {}, {"a"}},
      {TakeoverAction::dismiss(), Expect::done, 0, {}, {}, {}},
      {TakeoverAction::open(url("https://example.com")), Expect::done, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    CoordinatorHarness h;
    const Date start = h.clock.now;
    // Two overlapping meetings show on one takeover: "a", with a link, starts in 30 seconds, and
    // "b" starts in 200 seconds and runs 45 minutes.
    h.calendar->stored = {withLink(meeting("a", start + 30)), meeting("b", start + 200, 45)};
    AppCoordinator& coordinator = h.startWith({});
    ASSERT_EQ(coordinator.showingMeetingIDs(), (std::set<std::string>{"a", "b"}));

    h.takeover->answer(c.answer);
    SCOPED_TRACE(static_cast<int>(c.answer.kind));
    EXPECT_TRUE(coordinator.showingMeetingIDs().empty());
    if (c.expect == Expect::done) {
      EXPECT_EQ(coordinator.handled(), (std::set<std::string>{"a", "b"}));
      EXPECT_TRUE(coordinator.snoozedUntil().empty());
    } else {
      // snoozeUntilStart snoozes both meetings until the first one's start, 30 seconds on, rather
      // than until each meeting's own start.
      const Date until = start + c.snoozeFromNow;
      EXPECT_TRUE(coordinator.handled().empty());
      EXPECT_EQ(coordinator.snoozedUntil(), (std::map<std::string, Date>{{"a", until}, {"b", until}}));
    }
    EXPECT_EQ(h.linkLauncher->opened, c.launched);
    EXPECT_EQ(h.workspace->opened, c.opened);
    // complete records only "a" as a completed reminder, although both meetings count as handled.
    EXPECT_EQ(h.completedReminders, c.completed);
  }
}

TEST_F(AppCoordinatorActionsTest, AFinishedTimerSnoozedByNothingComesBackAfterOneSecond) {
  AppCoordinator& coordinator = h.startWith({});
  // A five-minute timer has finished after 300 seconds and takes over on the next refresh.
  h.menuBar->onAction(MenuBarAction::startTimer(5));
  h.clock.advance(300);
  coordinator.refresh();
  ASSERT_TRUE(coordinator.showingTimer());

  // A snooze of zero seconds is raised to one second; the timer comes back at now plus one and
  // still remembers its five minutes.
  h.takeover->answer(TakeoverAction::snooze(0));
  EXPECT_FALSE(coordinator.showingTimer());
  EXPECT_EQ(coordinator.quickTimer(), (QuickTimer{now() + 1, 5}));

  h.clock.advance(1);
  coordinator.refresh();
  ASSERT_TRUE(coordinator.showingTimer());
  // Dismissing the finished timer ends it and removes it from the saved defaults.
  h.takeover->answer(TakeoverAction::dismiss());
  EXPECT_EQ(coordinator.quickTimer(), std::nullopt);
  EXPECT_FALSE(h.defaults.text("quickTimer").has_value());
}

TEST_F(AppCoordinatorActionsTest, AnAttentionTakeoverIsOpenedSnoozedOrSetAside) {
  struct Case {
    TakeoverAction answer;
    std::vector<std::string> opened;
    std::optional<double> remindIn;
  };
  // Opening, snoozing and dismissing all close the takeover, but the alert stays in the waiting
  // list in every case.
  const Case cases[] = {
      {TakeoverAction::open(url("https://github.com/pr/1")), {"https://github.com/pr/1"}, std::nullopt},
      {TakeoverAction::snooze(600), {}, 600},
      {TakeoverAction::dismiss(), {}, std::nullopt},
  };
  for (const Case& c : cases) {
    CoordinatorHarness h;
    AppCoordinator& coordinator = h.startWith({});
    coordinator.receive({AttentionMessage::makeAlert(alertOf("q", AttentionAlert::Kind::question, h.clock.now))});
    ASSERT_EQ(coordinator.showingAttentionID(), "q");

    h.takeover->answer(c.answer);
    EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt);
    EXPECT_EQ(h.workspace->opened, c.opened);
    ASSERT_EQ(coordinator.attention().waiting().size(), 1u);
    // Still waiting in the list, but it takes over again only when reminded.
    EXPECT_EQ(h.takeover->shows.size(), 1u);
    // Only a snooze gives the alert a next fire date, at now plus the snooze; after an open or a
    // dismiss there is nothing left to remind.
    std::optional<AttentionQueue::Next> next =
        coordinator.attention().next(h.clock.now, std::nullopt, [](const AttentionAlert&) { return true; });
    if (c.remindIn)
      EXPECT_EQ(next ? std::optional<Date>(next->fireDate) : std::nullopt, h.clock.now + *c.remindIn);
    else
      EXPECT_EQ(next, std::nullopt);
  }
}

TEST_F(AppCoordinatorActionsTest, AnAlertLinkThatNothingOpensIsToldAsAMeetingLinkIsAndCopied) {
  struct Row {
    const char* from;
    std::string link;
    bool opens;
  };
  // Each link is tried from the takeover and from the panel, once with the workspace opening it
  // and once without.
  const Row rows[] = {
      {"takeover", "claude://resume/abc", false},
      {"takeover", "claude://resume/abc", true},
      {"panel", "https://github.com/pr/1", false},
      {"panel", "https://github.com/pr/1", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from) + (row.opens ? " with an opener" : " without an opener"));
    CoordinatorHarness h;
    AppCoordinator& coordinator = h.startWith({});
    AttentionAlert alert = alertOf("q", AttentionAlert::Kind::question, h.clock.now);
    alert.openURL = url(row.link);
    coordinator.receive({AttentionMessage::makeAlert(alert)});
    ASSERT_EQ(coordinator.showingAttentionID(), "q");
    // opens decides whether the fake workspace reports success.
    h.workspace->opens = row.opens;
    h.banner->shows.clear();
    // Sets the clipboard first, so a copy made on failure can be told apart from no copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    if (std::string(row.from) == "takeover")
      h.takeover->answer(TakeoverAction::open(url(row.link)));
    else
      h.menuBar->onAction(MenuBarAction::openWaiting("q"));
    EXPECT_EQ(h.workspace->opened, std::vector<std::string>{row.link});
    if (row.opens) {
      EXPECT_TRUE(h.banner->shows.empty());
      EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
      continue;
    }
    ASSERT_EQ(h.banner->shows.size(), 1u);
    // An alert link that does not open gets the same note as a failed meeting link, with no sound,
    // and the link ends up on the clipboard.
    EXPECT_EQ(h.banner->shows[0].content,
              BannerContent::note("The meeting link could not be opened",
                                  "No app on this computer opened it. The link is copied: paste it into your "
                                  "browser to join."));
    EXPECT_EQ(h.banner->shows[0].sound, std::nullopt);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row.link);
  }
}

TEST_F(AppCoordinatorActionsTest, OpeningAnAlertWithoutLinkBringsItsApplicationForwardAndHoldsTheOthers) {
  AppCoordinator& coordinator = h.startWith({});
  AttentionAlert first = alertOf("q1", AttentionAlert::Kind::question, now());
  // Only the first alert names an application to bring forward, and it has no link to open.
  first.activateApp = "com.example.Agent";
  AttentionAlert second = alertOf("q2", AttentionAlert::Kind::question, now());
  coordinator.receive({AttentionMessage::makeAlert(first), AttentionMessage::makeAlert(second)});
  ASSERT_EQ(coordinator.showingAttentionID(), "q1");

  // An open answer without a link brings the named application forward instead of opening
  // anything.
  h.takeover->answer(TakeoverAction::open(std::nullopt));
  EXPECT_EQ(h.workspace->activated, std::vector<std::string>{"com.example.Agent"});
  EXPECT_TRUE(h.workspace->opened.empty());
  // Every waiting alert is held back for two minutes.
  EXPECT_EQ(h.takeover->shows.size(), 1u);
  // One second short of the hold, the second alert is still held back; at the full 120 seconds it
  // takes over.
  h.clock.advance(119);
  coordinator.refresh();
  EXPECT_EQ(h.takeover->shows.size(), 1u);
  h.clock.advance(1);
  coordinator.refresh();
  ASSERT_EQ(h.takeover->shows.size(), 2u);
  EXPECT_EQ(h.takeover->shows[1].alert->id, "q2");
}

// ---- Menu-bar requests --------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, OpeningAWaitingAlertThatIsGoneDoesNothingAtAll) {
  AppCoordinator& coordinator = h.startWith({});
  AttentionAlert finished = alertOf("build", AttentionAlert::Kind::done, now());
  finished.openURL = url("https://ci.example/42");
  coordinator.receive({AttentionMessage::makeAlert(finished)});
  // The queue and the plan count are recorded, so the test can show that an unknown id changes
  // neither.
  const AttentionQueue before = coordinator.attention();
  const int plans = refreshes();

  // An id that is not waiting leaves the queue, the plans and the relay untouched.
  h.menuBar->onAction(MenuBarAction::openWaiting("unknown"));
  EXPECT_EQ(coordinator.attention(), before);
  EXPECT_EQ(refreshes(), plans);
  EXPECT_TRUE(h.relay->resolves.empty());

  // A finished one opens its link and leaves the list; the phones hear of it.
  h.menuBar->onAction(MenuBarAction::openWaiting("build"));
  EXPECT_EQ(h.workspace->opened, std::vector<std::string>{"https://ci.example/42"});
  EXPECT_TRUE(coordinator.attention().waiting().empty());
  EXPECT_EQ(h.relay->resolves, std::vector<std::string>{"build"});
  EXPECT_EQ(refreshes(), plans + 1);
}

TEST_F(AppCoordinatorActionsTest, ClearingAndPausingFromThePanel) {
  AppCoordinator& coordinator = h.startWith({});
  coordinator.receive({AttentionMessage::makeAlert(alertOf("q", AttentionAlert::Kind::question, now())),
                       AttentionMessage::makeAlert(alertOf("f", AttentionAlert::Kind::done, now()))});
  // Takes the takeover away without an answer, so both alerts are still waiting when the panel
  // acts on them.
  h.takeover->vanish();

  // clearFinished removes only the finished alert and sends the relay nothing; clearing the
  // question by its id tells the relay.
  h.menuBar->onAction(MenuBarAction::clearFinished());
  ASSERT_EQ(coordinator.attention().waiting().size(), 1u);
  h.menuBar->onAction(MenuBarAction::clearWaiting("q"));
  EXPECT_TRUE(coordinator.attention().waiting().empty());
  EXPECT_EQ(h.relay->resolves, std::vector<std::string>{"q"});

  // A pause of 1800 seconds sets pausedUntil to now plus 1800, and resume clears it again.
  h.menuBar->onAction(MenuBarAction::pause(1800));
  EXPECT_EQ(h.settings().pausedUntil, now() + 1800);
  h.menuBar->onAction(MenuBarAction::resume());
  EXPECT_EQ(h.settings().pausedUntil, std::nullopt);

  h.menuBar->onAction(MenuBarAction::openSettings());
  EXPECT_EQ(h.settingsWindow->shows, 1);
}

TEST_F(AppCoordinatorActionsTest, TheCalendarAccessButtonMakesThePrivateCalendarFolderAndShowsIt) {
  h.startWith({});
  // The action creates the calendars folder with owner-only permissions and opens it through a
  // file URL whose decoded path is that folder.
  h.menuBar->onAction(MenuBarAction::openCalendarPrivacySettings());
  const std::filesystem::path folder = h.dataFolder / "calendars";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  ASSERT_EQ(h.workspace->opened.size(), 1u);
  EXPECT_EQ(Url::parse(h.workspace->opened[0])->scheme(), "file");
  EXPECT_EQ(Url::percentDecode(Url::parse(h.workspace->opened[0])->path()), folder.string());
  EXPECT_TRUE(h.banner->shows.empty());
}

TEST_F(AppCoordinatorActionsTest, ACalendarFolderThatDoesNotOpenIsToldWithItsPathCopied) {
  struct Row {
    bool opens;
    bool fileInTheWay;
    std::optional<std::string> title;
    std::string detailStart;
  };
  // Rows: the folder opens (no note); nothing opens it; a file stands in the folder's place, so
  // the folder cannot be made.
  const Row rows[] = {
      {true, false, std::nullopt, ""},
      {false, false, "The calendar folder could not be opened", "No app on this computer opened it. "},
      // The system's cause follows the folder it refused.
      {true, true, "The calendar folder could not be made", ": Not a directory. "},
  };
  for (const Row& row : rows) {
    CoordinatorHarness h;
    h.startWith({});
    const std::filesystem::path folder = h.dataFolder / "calendars";
    if (row.fileInTheWay) {
      std::filesystem::create_directories(h.dataFolder);
      // A plain file where the folder should be, so creating the folder fails with "Not a
      // directory".
      std::ofstream(folder) << "not a folder";
    }
    h.workspace->opens = row.opens;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    h.banner->shows.clear();

    h.menuBar->onAction(MenuBarAction::openCalendarPrivacySettings());
    // When the folder cannot be made, nothing is opened at all.
    EXPECT_EQ(h.workspace->opened.size(), row.fileInTheWay ? 0u : 1u) << row.detailStart;
    if (!row.title) {
      EXPECT_TRUE(h.banner->shows.empty());
      EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
      continue;
    }
    // Told as a link that would not open is: a note naming the path, which is on the clipboard.
    ASSERT_EQ(h.banner->shows.size(), 1u) << *row.title;
    // When the folder cannot be made, the detail begins with its path and the system's cause; when
    // it does not open, it begins with the fixed sentence. Both end with the copied path.
    const std::string detailStart = row.fileInTheWay ? folder.string() + row.detailStart : row.detailStart;
    EXPECT_EQ(h.banner->shows[0].content,
              BannerContent::note(*row.title, detailStart + "Its path is copied: " + folder.string()));
    EXPECT_EQ(h.banner->shows[0].sound, std::nullopt);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), folder.string());
  }
}

// An inbox that is a link is read by nobody: the user is told once, with its path.
TEST_F(AppCoordinatorActionsTest, AnInboxThatIsALinkIsToldOnce) {
  // Uses its own harness, so the link is in place before the coordinator starts.
  CoordinatorHarness h;
  QTemporaryDir elsewhere;
  std::filesystem::create_directories(h.dataFolder);
  // The inbox is a symbolic link to another temporary folder.
  std::filesystem::create_directory_symlink(elsewhere.path().toStdString(), h.dataFolder / "inbox");
  h.startWith({});
  // Another refresh still leaves a single banner, so the note is not shown again.
  h.coordinator->refresh();
  const std::string inbox = (h.dataFolder / "inbox").string();
  ASSERT_EQ(h.banner->shows.size(), 1u);
  EXPECT_EQ(h.banner->shows[0].content,
            BannerContent::note("Agents' questions cannot arrive",
                                "The inbox " + inbox +
                                    " is a symbolic link, which Pondrel does not follow. Replace it with a folder."));
}

// ---- The quick timer ----------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, ATimerOfNoMinutesRunsOneMinute) {
  // Zero and negative minutes are raised to one minute, and one minute is kept; the timer then
  // ends 60 seconds on.
  for (int minutes : {0, -5, 1}) {
    CoordinatorHarness h;
    AppCoordinator& coordinator = h.startWith({});
    h.menuBar->onAction(MenuBarAction::startTimer(minutes));
    EXPECT_EQ(coordinator.quickTimer(), (QuickTimer{h.clock.now + 60, 1})) << minutes;
  }
}

TEST_F(AppCoordinatorActionsTest, ANewTimerClosesTheFinishedOneWithoutAnAnswerAndCancelClearsTheStore) {
  AppCoordinator& coordinator = h.startWith({});
  // A one-minute timer has finished after 60 seconds and is taking over.
  h.menuBar->onAction(MenuBarAction::startTimer(1));
  h.clock.advance(60);
  coordinator.refresh();
  ASSERT_TRUE(coordinator.showingTimer());
  bool answered = false;
  // The callback would catch any answer sent while the finished timer is being closed.
  h.takeover->callback = [&](const TakeoverAction&) { answered = true; };

  // A new ten-minute timer closes the finished one without answering it, and the new timer, ending
  // 600 seconds on, is saved.
  h.menuBar->onAction(MenuBarAction::startTimer(10));
  EXPECT_FALSE(answered);
  EXPECT_FALSE(h.takeover->showing);
  EXPECT_FALSE(coordinator.showingTimer());
  EXPECT_EQ(coordinator.quickTimer(), (QuickTimer{now() + 600, 10}));
  EXPECT_TRUE(h.defaults.text("quickTimer").has_value());

  // Cancel clears the timer and its saved entry.
  h.menuBar->onAction(MenuBarAction::cancelTimer());
  EXPECT_EQ(coordinator.quickTimer(), std::nullopt);
  EXPECT_FALSE(h.defaults.text("quickTimer").has_value());
}

// ---- Hot keys -----------------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, ThePauseKeyResumesARunningPauseAndOtherwisePausesForAnHour) {
  struct Case {
    std::optional<double> pausedFromNow;
    std::optional<double> expectedFromNow;
  };
  // With no pause, or a pause that ended ten seconds ago, the key pauses for an hour; a running
  // pause with 600 seconds left is resumed.
  const Case cases[] = {{std::nullopt, 3600}, {-10, 3600}, {600, std::nullopt}};
  for (const Case& c : cases) {
    CoordinatorHarness h;
    h.startWith({});
    AlertSettings settings = h.settings();
    if (c.pausedFromNow)
      settings.pausedUntil = h.clock.now + *c.pausedFromNow;
    h.setSettings(settings);

    h.hotKeys->onAction(ShortcutAction::togglePause);
    std::optional<Date> expected;
    if (c.expectedFromNow)
      expected = h.clock.now + *c.expectedFromNow;
    EXPECT_EQ(h.settings().pausedUntil, expected);
  }
}

TEST_F(AppCoordinatorActionsTest, TheDismissKeyAnswersTheTakeoverOrClosesTheBanner) {
  // "a" starts in 30 seconds, which is soon enough for it to take over at once.
  add(meeting("a", now() + 30));
  AppCoordinator& coordinator = h.startWith({});
  ASSERT_TRUE(h.takeover->showing);

  // While the takeover shows, the dismiss key answers it and handles "a"; pressed again with no
  // takeover, it closes the banner.
  h.hotKeys->onAction(ShortcutAction::dismissAlert);
  EXPECT_TRUE(coordinator.handled().contains("a"));
  const int closes = h.banner->closes;
  h.hotKeys->onAction(ShortcutAction::dismissAlert);
  EXPECT_EQ(h.banner->closes, closes + 1);

  // The panel key toggles the menu bar's panel.
  h.hotKeys->onAction(ShortcutAction::openPanel);
  EXPECT_EQ(h.menuBar->toggles, 1);
}

// ---- Joining the next meeting -------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, TheJoinKeyJoinsAMeetingStartingWithinFifteenMinutes) {
  struct Case {
    double startsIn;
    bool joins;
  };
  // 899 and 900 seconds away are within fifteen minutes and 901 is not; a one-hour meeting that
  // began 20 minutes ago can still be joined.
  for (const Case c : {Case{899, true}, Case{900, true}, Case{901, false}, Case{-1200, true}}) {
    CoordinatorHarness h;
    h.calendar->stored = {withLink(meeting("m", h.clock.now + c.startsIn, 60))};
    AppCoordinator& coordinator = h.startWith({});
    // None of these meetings starts soon enough to take over.
    ASSERT_FALSE(h.takeover->showing);

    h.hotKeys->onAction(ShortcutAction::joinNext);
    SCOPED_TRACE(c.startsIn);
    EXPECT_EQ(h.linkLauncher->opened.size(), c.joins ? 1u : 0u);
    EXPECT_EQ(coordinator.handled().contains("m"), c.joins);
    // When there is nothing to join, the key beeps instead.
    EXPECT_EQ(h.workspace->beeps, c.joins ? 0 : 1);
  }
}

TEST_F(AppCoordinatorActionsTest, TheJoinKeySkipsAllDayEventsAndEventsWithoutALink) {
  // The all-day event began an hour ago and has its own link, yet it is skipped. "no-link" starts
  // sooner but has no link, so the key joins "call", ten minutes away.
  MeetingEvent allDay = withLink(meeting("all-day", now() - 3600, 24 * 60), "https://zoom.us/j/9");
  allDay.isAllDay = true;
  add(allDay);
  add(meeting("no-link", now() + 100));
  add(withLink(meeting("call", now() + 600)));
  h.startWith({});

  h.hotKeys->onAction(ShortcutAction::joinNext);
  EXPECT_EQ(h.linkLauncher->opened, std::vector<std::string>{"https://zoom.us/j/1"});
  EXPECT_TRUE(h.coordinator->handled().contains("call"));
}

TEST_F(AppCoordinatorActionsTest, TheJoinKeyActsOnAMeetingTakeoverOnlyAndNeverBeepsOverAnAlert) {
  add(withLink(meeting("a", now() + 30)));
  AppCoordinator& coordinator = h.startWith({});
  // While a meeting's takeover shows, the join key presses the takeover's primary button instead
  // of looking through the calendar.
  h.hotKeys->onAction(ShortcutAction::joinNext);
  EXPECT_EQ(h.takeover->primaryActivations, 1);
  EXPECT_EQ(h.linkLauncher->opened, std::vector<std::string>{"https://zoom.us/j/1"});
  EXPECT_TRUE(coordinator.handled().contains("a"));

  coordinator.receive({AttentionMessage::makeAlert(alertOf("q", AttentionAlert::Kind::question, now()))});
  ASSERT_EQ(coordinator.showingAttentionID(), "q");
  // Over an attention takeover the key does nothing: no activation, the takeover stays, and there
  // is no beep.
  h.hotKeys->onAction(ShortcutAction::joinNext);
  EXPECT_EQ(h.takeover->primaryActivations, 1);
  EXPECT_TRUE(h.takeover->showing);
  EXPECT_EQ(h.workspace->beeps, 0);
}

TEST_F(AppCoordinatorActionsTest, JoiningALinkSetsSlackAndRunsTheShortcutByWhatIsKnownOfIt) {
  // "known" began 20 minutes ago and lasts 30 minutes, so it ends ten minutes from now.
  add(withLink(meeting("known", now() - 1200, 30), "https://zoom.us/j/known"));
  AlertSettings settings;
  settings.shortcutOnJoin = "Focus";
  settings.pauseMediaOnJoin = true;
  h.slack->on = true;
  h.startWith(settings);
  const MeetingEvent known = h.calendar->stored[0];

  // A link that matches no meeting sets the status for an hour and runs the shortcut with "link"
  // and the URL. The known meeting's link sets the status until the meeting ends and runs "join"
  // with its id. Media is paused both times.
  h.menuBar->onAction(MenuBarAction::join(url("https://zoom.us/j/other")));
  h.menuBar->onAction(MenuBarAction::join(url("https://zoom.us/j/known")));
  EXPECT_EQ(h.slack->statusEnds, (std::vector<Date>{now() + 3600, known.end}));
  EXPECT_EQ(h.shortcuts->runs, (std::vector<std::string>{"Focus link https://zoom.us/j/other", "Focus join known"}));
  EXPECT_EQ(h.mediaPauser->pauses, 2);

  // Still listed from the last refresh, but over: the link opens, no status is set.
  h.clock.advance(600);
  h.menuBar->onAction(MenuBarAction::join(url("https://zoom.us/j/known")));
  EXPECT_EQ(h.linkLauncher->opened.size(), 3u);
  EXPECT_EQ(h.slack->statusEnds.size(), 2u);
}

TEST_F(AppCoordinatorActionsTest, AJoinThatNothingOpensSaysSoCopiesTheLinkAndLeavesTheMeetingInThePanel) {
  const std::string link = "https://zoom.us/j/known";
  struct Case {
    const char* from;
    std::function<void(CoordinatorHarness&)> join;
  };
  // The same join, tried from the takeover and from the panel.
  const Case cases[] = {
      {"takeover", [&](CoordinatorHarness& h) { h.takeover->answer(TakeoverAction::join(url(link))); }},
      {"panel", [&](CoordinatorHarness& h) { h.menuBar->onAction(MenuBarAction::join(url(link))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    CoordinatorHarness h;
    h.calendar->stored = {withLink(meeting("known", h.clock.now - 30), link)};
    AlertSettings settings;
    settings.shortcutOnJoin = "Focus";
    settings.pauseMediaOnJoin = true;
    h.slack->on = true;
    h.startWith(settings);
    ASSERT_TRUE(h.takeover->isShowing());
    // From here on the launcher reports failure for every link.
    h.linkLauncher->opens = false;
    h.shortcuts->runs.clear();
    QGuiApplication::clipboard()->clear();

    c.join(h);
    EXPECT_EQ(h.linkLauncher->opened, std::vector<std::string>{link});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), link);
    ASSERT_FALSE(h.banner->shows.empty());
    EXPECT_EQ(h.banner->shows.back().content,
              BannerContent::note("The meeting link could not be opened",
                                  "No app on this computer opened it. The link is copied: paste it into your "
                                  "browser to join."));
    // Nothing that follows a join happened.
    EXPECT_EQ(h.mediaPauser->pauses, 0);
    EXPECT_TRUE(h.slack->statusEnds.empty());
    EXPECT_TRUE(h.shortcuts->runs.empty());

    // The panel still offers the meeting, and joining from there works once a browser does.
    ASSERT_FALSE(h.menuBar->states.empty());
    const std::vector<MeetingEvent>& listed = h.menuBar->states.back().upcoming;
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_TRUE(listed[0].joinLink);
    // Once the launcher succeeds, the follow-ups of a join happen: one media pause and the
    // shortcut with "join" and the meeting's id.
    h.linkLauncher->opens = true;
    h.menuBar->onAction(MenuBarAction::join(listed[0].joinLink->url));
    EXPECT_EQ(h.linkLauncher->opened.size(), 2u);
    EXPECT_EQ(h.mediaPauser->pauses, 1);
    EXPECT_EQ(h.shortcuts->runs, std::vector<std::string>{"Focus join known"});
  }
}

// ---- Links --------------------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, LinksAreAnsweredByTheirKindAndTheLinksSetting) {
  using Outcome = AppCoordinator::LinkOutcome;
  struct Case {
    bool linksEnabled;
    std::string link;
    Outcome outcome;
  };
  // The auth link is ignored in any letter case. With links off, only widget-open is done and
  // everything else, https included, is refused. With links on, unknown paths, a zero-minute timer
  // (unlike the menu's, which becomes one minute) and done for an agent's or unknown id are
  // ignored.
  const Case cases[] = {
      {true, "pondrel://slack-auth?code=1", Outcome::ignored},
      {true, "PONDREL://Slack-Auth", Outcome::ignored},
      {false, "pondrel://widget-open", Outcome::done},
      {false, "pondrel://nonsense", Outcome::linksOff},
      {false, "https://example.com", Outcome::linksOff},
      {false, "pondrel://pause", Outcome::linksOff},
      {true, "pondrel://nonsense", Outcome::ignored},
      {true, "pondrel://timer?minutes=0", Outcome::ignored},
      {true, "pondrel://done?id=from-agent", Outcome::ignored},
      {true, "pondrel://done?id=never-seen", Outcome::ignored},
      {true, "pondrel://resume", Outcome::done},
  };
  for (const Case& c : cases) {
    CoordinatorHarness h;
    AlertSettings settings;
    settings.linksEnabled = c.linksEnabled;
    AppCoordinator& coordinator = h.startWith(settings);
    coordinator.receive(
        {AttentionMessage::makeAlert(alertOf("from-agent", AttentionAlert::Kind::question, h.clock.now))});
    h.takeover->vanish();
    EXPECT_EQ(coordinator.runLink(url(c.link)), c.outcome) << c.link;
    // None of these links removes the agent's alert from the list.
    EXPECT_EQ(coordinator.attention().waiting().size(), 1u) << c.link;
  }
}

TEST_F(AppCoordinatorActionsTest, PauseTimerAndResumeLinks) {
  AppCoordinator& coordinator = h.startWith(linksOn());
  // A pause without minutes lasts an hour, and minutes=15 gives 900 seconds.
  EXPECT_EQ(coordinator.runLink(url("pondrel://pause")), LinkOutcome::done);
  EXPECT_EQ(h.settings().pausedUntil, now() + 3600);
  EXPECT_EQ(coordinator.runLink(url("pondrel://pause?minutes=15")), LinkOutcome::done);
  EXPECT_EQ(h.settings().pausedUntil, now() + 900);
  EXPECT_EQ(coordinator.runLink(PondrelLink::resumeURL()), LinkOutcome::done);
  EXPECT_EQ(h.settings().pausedUntil, std::nullopt);

  // timerURL(25) starts a 25-minute timer that ends 1500 seconds on.
  EXPECT_EQ(coordinator.runLink(PondrelLink::timerURL(25)), LinkOutcome::done);
  EXPECT_EQ(coordinator.quickTimer(), (QuickTimer{now() + 1500, 25}));
  EXPECT_EQ(coordinator.runLink(PondrelLink::cancelTimerURL()), LinkOutcome::done);
  EXPECT_EQ(coordinator.quickTimer(), std::nullopt);
}

TEST_F(AppCoordinatorActionsTest, LinkAlertsAreLimitedToTenIdsAndResolvedOnlyByLinks) {
  AppCoordinator& coordinator = h.startWith(linksOn());
  auto alertLink = [](const std::string& id, const std::string& title = "Deploy") {
    return url("pondrel://alert?title=" + title + "&id=" + id);
  };
  for (int i = 1; i <= 10; ++i)
    ASSERT_EQ(coordinator.runLink(alertLink("L" + std::to_string(i))), LinkOutcome::done);
  EXPECT_EQ(coordinator.linkAlertIDs().size(), 10u);

  // An eleventh new id is refused. Reusing an existing id updates that alert without adding one,
  // so the list and the saved file both stay at ten.
  EXPECT_EQ(coordinator.runLink(alertLink("L11")), LinkOutcome::ignored);
  EXPECT_EQ(coordinator.runLink(alertLink("L3", "Again")), LinkOutcome::done);
  EXPECT_EQ(coordinator.attention().waiting().size(), 10u);
  EXPECT_EQ(WaitingListStore(h.dataFolder / "waiting.json").load().linkAlertIDs.size(), 10u);

  // A done link resolves an alert that a link created and tells the relay.
  EXPECT_EQ(coordinator.runLink(url("pondrel://done?id=L3")), LinkOutcome::done);
  EXPECT_EQ(coordinator.attention().waiting().size(), 9u);
  EXPECT_EQ(h.relay->resolves, std::vector<std::string>{"L3"});
  // Its id is free again once its alert has left the list.
  EXPECT_EQ(coordinator.linkAlertIDs().size(), 9u);
  EXPECT_EQ(coordinator.runLink(alertLink("L11")), LinkOutcome::done);
}

TEST_F(AppCoordinatorActionsTest, ALinkCannotTakeOverTheIdOfAnAgentsAlert) {
  AppCoordinator& coordinator = h.startWith(linksOn());
  coordinator.receive({AttentionMessage::makeAlert(alertOf("agent-q", AttentionAlert::Kind::question, now()))});
  const AttentionQueue before = coordinator.attention();

  // Neither an alert link nor a done link can touch an id that came from an agent; the queue and
  // the set of link ids stay unchanged.
  EXPECT_EQ(coordinator.runLink(url("pondrel://alert?title=Spoof&id=agent-q")), LinkOutcome::ignored);
  EXPECT_EQ(coordinator.runLink(url("pondrel://done?id=agent-q")), LinkOutcome::ignored);
  EXPECT_EQ(coordinator.attention(), before);
  EXPECT_TRUE(coordinator.linkAlertIDs().empty());
}

TEST_F(AppCoordinatorActionsTest, ABatchOfMessagesSavesAndPlansOnceAndEachAlertLinkOnce) {
  AppCoordinator& coordinator = h.startWith(linksOn());
  std::filesystem::create_directories(h.dataFolder);
  // Counts the writes of waiting.json from this point on.
  WriteCounter writes(h.dataFolder, "waiting.json");
  int plans = refreshes();

  // Two alerts and a resolve in one batch give one write and one plan, and the resolve reaches the
  // relay.
  coordinator.receive({AttentionMessage::makeAlert(alertOf("a", AttentionAlert::Kind::question, now())),
                       AttentionMessage::makeAlert(alertOf("b", AttentionAlert::Kind::question, now())),
                       AttentionMessage::makeResolve("a")});
  EXPECT_EQ(writes.count(), 1);
  EXPECT_EQ(refreshes(), plans + 1);
  EXPECT_EQ(h.relay->resolves, std::vector<std::string>{"a"});
  h.takeover->vanish();

  plans = refreshes();
  // Each link alert is applied on its own, so three links mean three more writes and plans; the
  // saved file holds the three link ids and four waiting alerts.
  for (const std::string id : {"x", "y", "z"})
    coordinator.runLink(url("pondrel://alert?title=Done&id=" + id));
  EXPECT_EQ(writes.count(), 4);
  EXPECT_EQ(refreshes(), plans + 3);
  WaitingListStore::Saved saved = WaitingListStore(h.dataFolder / "waiting.json").load();
  EXPECT_EQ(saved.linkAlertIDs, (std::set<std::string>{"x", "y", "z"}));
  EXPECT_EQ(saved.queue.waiting().size(), 4u);
}

TEST_F(AppCoordinatorActionsTest, AgentAlertsReachThePhonesByTheForwardingRule) {
  struct Case {
    AttentionAlert::Kind kind;
    bool wantsTakeover;
    bool takeOverWhileViewing;
    double idleSeconds;
    bool forwarded;
  };
  // A question while the user is active is not forwarded, but after 120 idle seconds it is. With
  // takeOverWhileViewing on, a question is forwarded even while active. A done alert idle for 600
  // seconds is not forwarded.
  const Case cases[] = {
      {AttentionAlert::Kind::question, false, false, 0, false},
      {AttentionAlert::Kind::question, false, false, 120, true},
      {AttentionAlert::Kind::question, false, true, 0, true},
      {AttentionAlert::Kind::done, true, true, 600, false},
  };
  for (const Case& c : cases) {
    CoordinatorHarness h;
    AlertSettings settings;
    settings.takeOverWhileViewing = c.takeOverWhileViewing;
    AppCoordinator& coordinator = h.startWith(settings);
    h.relay->idleSeconds = c.idleSeconds;
    AttentionAlert alert = alertOf("q", c.kind, h.clock.now);
    alert.wantsTakeover = c.wantsTakeover;

    coordinator.apply(AttentionMessage::makeAlert(alert));
    EXPECT_EQ(h.relay->alerts.size(), c.forwarded ? 1u : 0u) << static_cast<int>(c.kind) << c.idleSeconds;
    ASSERT_EQ(coordinator.attention().waiting().size(), 1u);
    // takeOverWhileViewing makes a question want a takeover, but it does not do so for a finished
    // alert.
    EXPECT_EQ(coordinator.attention().waiting()[0].wantsTakeover,
              c.wantsTakeover || (c.takeOverWhileViewing && c.kind != AttentionAlert::Kind::done));
  }

  // A resolve always goes to the phones, also for an id that is not waiting.
  const AttentionQueue before = h.startWith({}).attention();
  h.coordinator->apply(AttentionMessage::makeResolve("unknown"));
  EXPECT_EQ(h.relay->resolves, std::vector<std::string>{"unknown"});
  EXPECT_EQ(h.coordinator->attention(), before);
}

TEST_F(AppCoordinatorActionsTest, ANewVersionOfTheAlertOnScreenClosesItWithoutAnAnswer) {
  AppCoordinator& coordinator = h.startWith({});
  coordinator.receive({AttentionMessage::makeAlert(alertOf("q", AttentionAlert::Kind::question, now()))});
  bool answered = false;
  h.takeover->callback = [&](const TakeoverAction&) { answered = true; };

  AttentionAlert newer = alertOf("q", AttentionAlert::Kind::question, now());
  newer.title = "Which branch, again?";
  // The same id with a new title dismisses the takeover on screen without calling back, and the
  // queue keeps the new title.
  coordinator.apply(AttentionMessage::makeAlert(newer));
  EXPECT_FALSE(answered);
  EXPECT_EQ(h.takeover->dismissals, 1);
  EXPECT_EQ(coordinator.showingAttentionID(), std::nullopt);
  EXPECT_EQ(coordinator.attention().waiting().front().title, "Which branch, again?");
}

// ---- Widget links -------------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, AWidgetJoinJoinsWithinSixteenMinutesAndOtherwiseOpensThePanel) {
  struct Case {
    double startsIn;
    bool joins;
  };
  // 960 seconds away (sixteen minutes) still joins, while 961 opens the panel instead; a meeting
  // that started ten minutes ago joins.
  for (const Case c : {Case{960, true}, Case{961, false}, Case{-600, true}}) {
    CoordinatorHarness h;
    h.calendar->stored = {withLink(meeting("m|1", h.clock.now + c.startsIn))};
    AppCoordinator& coordinator = h.startWith({});
    const int plans = h.widgetFeed->updates;

    EXPECT_EQ(coordinator.runLink(WidgetLink::joinURL("m|1")), LinkOutcome::done);
    SCOPED_TRACE(c.startsIn);
    EXPECT_EQ(h.linkLauncher->opened.size(), c.joins ? 1u : 0u);
    EXPECT_EQ(coordinator.handled().contains("m|1"), c.joins);
    EXPECT_EQ(h.menuBar->panelShows, c.joins ? 0 : 1);
    // A join makes one more plan, and opening the panel makes none.
    EXPECT_EQ(h.widgetFeed->updates, plans + (c.joins ? 1 : 0));
  }
}

TEST_F(AppCoordinatorActionsTest, AWidgetJoinOfTheMeetingOnScreenActsLikeReturn) {
  add(withLink(meeting("a", now() + 30)));
  AppCoordinator& coordinator = h.startWith({});
  ASSERT_TRUE(h.takeover->showing);

  // While a takeover shows, the widget's open does nothing.
  EXPECT_EQ(coordinator.runLink(WidgetLink::openURL()), LinkOutcome::done);
  EXPECT_EQ(h.menuBar->panelShows, 0);

  // A widget join of the meeting on screen presses its primary button once, as Return would.
  EXPECT_EQ(coordinator.runLink(WidgetLink::joinURL("a")), LinkOutcome::done);
  EXPECT_EQ(h.takeover->primaryActivations, 1);
  EXPECT_EQ(h.linkLauncher->opened, std::vector<std::string>{"https://zoom.us/j/1"});
  EXPECT_TRUE(coordinator.handled().contains("a"));
}

// ---- Running late -------------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, RunningLateCopiesTheMessageAndBringsTheTakeoverBack) {
  struct Case {
    double startedAgo;
    std::optional<std::string> organizer;
    double backFromNow;
    std::string detail;
  };
  // A meeting that started three minutes ago comes back in two minutes; one that starts in 30
  // seconds comes back at its start. With an organiser, a mail draft opens as well.
  const Case cases[] = {
      {180, std::nullopt, 120, "Copied. Paste it anywhere."},
      {-30, std::nullopt, 30, "Copied. Paste it anywhere."},
      {180, "lead@example.com", 120, "Draft opened. The message is also copied."},
  };
  for (const Case& c : cases) {
    CoordinatorHarness h;
    MeetingEvent late = meeting("late", h.clock.now - c.startedAgo);
    late.organizerEmail = c.organizer;
    // "next" starts two minutes after "late", so both show on the same takeover.
    h.calendar->stored = {late, meeting("next", late.start + 120)};
    AppCoordinator& coordinator = h.startWith({});
    ASSERT_EQ(coordinator.showingMeetingIDs(), (std::set<std::string>{"late", "next"}));
    QGuiApplication::clipboard()->clear();

    h.takeover->answer(TakeoverAction::runningLate());
    SCOPED_TRACE(c.startedAgo);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Running a few minutes late. Be there soon.");
    const Date back = h.clock.now + c.backFromNow;
    // Both meetings are snoozed to the same time, and neither counts as handled.
    EXPECT_EQ(coordinator.snoozedUntil(), (std::map<std::string, Date>{{"late", back}, {"next", back}}));
    EXPECT_TRUE(coordinator.handled().empty());
    ASSERT_FALSE(h.banner->shows.empty());
    EXPECT_EQ(h.banner->shows.back().content, BannerContent::note("Running late", c.detail));
    EXPECT_EQ(h.banner->shows.back().sound, std::nullopt);
    ASSERT_EQ(h.workspace->opened.size(), c.organizer ? 1u : 0u);
    if (c.organizer) {
      EXPECT_TRUE(h.workspace->opened[0].starts_with("mailto:lead@example.com"));
    }
  }
}

// ---- The test takeover --------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, TheTestTakeoverLeavesNoTraceAndOffersNoRunningLate) {
  AlertSettings settings;
  settings.shortcutOnTakeover = "Lights";
  AppCoordinator& coordinator = h.startWith(settings);
  // The test alert is a made-up meeting a minute away lasting 30 minutes, with no companions and
  // no running-late option; the takeover shortcut still runs, with the test id.
  h.menuBar->onAction(MenuBarAction::testAlert());

  ASSERT_EQ(h.takeover->shows.size(), 1u);
  const testing::FakeTakeover::Shown& shown = h.takeover->shows[0];
  ASSERT_TRUE(shown.meeting);
  EXPECT_EQ(shown.meeting->id, "pondrel-test");
  EXPECT_EQ(shown.meeting->title, "Test meeting");
  EXPECT_EQ(shown.meeting->start, now() + 60);
  EXPECT_EQ(shown.meeting->end, now() + 1860);
  EXPECT_EQ(shown.meeting->joinLink, (MeetingLink{"Zoom", url("https://zoom.us/j/0000000000")}));
  EXPECT_TRUE(shown.companions.empty());
  EXPECT_FALSE(shown.settings.runningLateEnabled);
  EXPECT_EQ(h.shortcuts->runs, std::vector<std::string>{"Lights takeover pondrel-test"});

  // Joining it opens nothing, records nothing and writes no alerts file.
  h.takeover->answer(TakeoverAction::join(shown.meeting->joinLink->url));
  EXPECT_TRUE(h.linkLauncher->opened.empty());
  EXPECT_TRUE(coordinator.handled().empty());
  EXPECT_TRUE(coordinator.snoozedUntil().empty());
  EXPECT_FALSE(std::filesystem::exists(h.dataFolder / "alerts.json"));
}

TEST_F(AppCoordinatorActionsTest, ASnoozedTestWaitsForTheTakeoverOnScreenAndOneReturnIsPending) {
  AppCoordinator& coordinator = h.startWith({});
  h.menuBar->onAction(MenuBarAction::testAlert());
  // The snooze schedules exactly one return, at now plus 60.
  h.takeover->answer(TakeoverAction::snooze(60));
  const std::vector<Date> afterSnooze = h.scheduler->oneShots();
  EXPECT_EQ(std::count(afterSnooze.begin(), afterSnooze.end(), now() + 60), 1);

  // A real meeting takes the screen before the minute is over.
  add(meeting("real", now() + 90));
  // Forty seconds on, the real meeting is 50 seconds away and takes over; the test's return time
  // then passes without a new show while that takeover is up.
  h.clock.advance(40);
  coordinator.refresh();
  ASSERT_EQ(h.takeover->shows.size(), 2u);
  h.scheduler->advance(20);
  h.scheduler->advance(5);
  EXPECT_EQ(h.takeover->shows.size(), 2u);

  // Once the real takeover is dismissed, the pending test comes back on the next scheduler tick.
  h.takeover->answer(TakeoverAction::dismiss());
  h.scheduler->advance(5);
  ASSERT_EQ(h.takeover->shows.size(), 3u);
  EXPECT_EQ(h.takeover->shows[2].meeting->id, "pondrel-test");

  // Snoozed again, then asked for anew: the new test replaces the pending return.
  h.takeover->answer(TakeoverAction::snooze(300));
  h.menuBar->onAction(MenuBarAction::testAlert());
  h.takeover->vanish();
  h.menuBar->onAction(MenuBarAction::testAlert());
  h.takeover->answer(TakeoverAction::snooze(120));
  const std::vector<Date> pending = h.scheduler->oneShots();
  // No return is left at now plus 300, and exactly one is set at now plus 120.
  EXPECT_EQ(std::count(pending.begin(), pending.end(), now() + 300), 0);
  EXPECT_EQ(std::count(pending.begin(), pending.end(), now() + 120), 1);
}

// ---- The Dock setting ---------------------------------------------------------------------

TEST_F(AppCoordinatorActionsTest, TheDockSettingShowsAWindowWithTheApplicationMenu) {
  AppCoordinator& coordinator = h.startWith({});
  EXPECT_EQ(coordinator.mainWindow(), nullptr);

  AlertSettings settings = h.settings();
  settings.showInDock = true;
  h.setSettings(settings);
  // The settings change reaches the coordinator through queued work, so events are processed
  // before any check.
  settle();
  QMainWindow* window = coordinator.mainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // A single application menu: Settings with Ctrl+comma, a separator, and Quit with Ctrl+Q.
  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), "Pondrel");
  QList<QAction*> items = menus[0]->menu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "Settings…");
  EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text(), "Quit Pondrel");
  EXPECT_EQ(items[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  items[0]->trigger();
  EXPECT_EQ(h.settingsWindow->shows, 1);

  // Switched on again: the same window, not a second one.
  h.setSettings(settings);
  settle();
  EXPECT_EQ(coordinator.mainWindow(), window);

  settings.showInDock = false;
  h.setSettings(settings);
  settle();
  // Turned off, the setting leaves the coordinator with no main window.
  EXPECT_EQ(coordinator.mainWindow(), nullptr);
}

TEST_F(AppCoordinatorActionsTest, WithoutATrayTheWindowShowsAndSaysWhy) {
  AppCoordinator& coordinator = h.startWith({});
  // Finds the note that tells the user why the window shows, by its object name.
  auto note = [&]() -> QWidget* { return coordinator.mainWindow()->findChild<QWidget*>("trayNote"); };
  AlertSettings settings = h.settings();

  struct Step {
    bool showInDock;
    bool inTray;
    bool window;
    bool note;
  };
  const Step steps[] = {
      {false, false, true, true},                               // the tray goes
      {true, false, true, true},                                // the setting goes on meanwhile
      {true, true, true, false},                                // the tray is back: the setting keeps the window
      {true, false, true, true},   {false, false, true, true},  // the setting goes off: the missing tray keeps it
      {false, true, false, false},
  };
  for (const Step& step : steps) {
    const std::string shown =
        "showInDock " + std::to_string(step.showInDock) + ", in tray " + std::to_string(step.inTray);
    // Settings are changed only when the step changes them, so every setSettings call is a real
    // change.
    if (settings.showInDock != step.showInDock) {
      settings.showInDock = step.showInDock;
      h.setSettings(settings);
      settle();
    }
    h.menuBar->setInTray(step.inTray);
    ASSERT_EQ(coordinator.mainWindow() != nullptr, step.window) << shown;
    if (!step.window)
      continue;
    EXPECT_TRUE(coordinator.mainWindow()->isVisible()) << shown;
    ASSERT_NE(note(), nullptr);
    // The note is visible only while the tray is missing.
    EXPECT_EQ(note()->isVisibleTo(coordinator.mainWindow()), step.note) << shown;
  }

  // Its button opens the panel.
  h.menuBar->setInTray(false);
  QPushButton* openPanel = note()->findChild<QPushButton*>();
  ASSERT_NE(openPanel, nullptr);
  EXPECT_EQ(openPanel->text(), "Open the panel");
  openPanel->click();
  EXPECT_EQ(h.menuBar->panelShows, 1);
}

TEST_F(AppCoordinatorActionsTest, ClosingTheWindowKeepsItInTheTaskBarWhileNoTrayShowsPondrel) {
  AppCoordinator& coordinator = h.startWith({});
  struct Row {
    bool inTray;
    bool showInDock;
    bool minimised;  // else hidden
  };
  // With no tray, a close by the user is refused and the window is minimised, whatever showInDock
  // says. With a tray and showInDock on, the close is accepted.
  for (Row row : {Row{false, false, true}, Row{false, true, true}, Row{true, true, false}}) {
    const std::string shown =
        "in tray " + std::to_string(row.inTray) + ", showInDock " + std::to_string(row.showInDock);
    AlertSettings settings = h.settings();
    settings.showInDock = row.showInDock;
    h.setSettings(settings);
    settle();
    h.menuBar->setInTray(row.inTray);
    QMainWindow* window = coordinator.mainWindow();
    ASSERT_NE(window, nullptr) << shown;
    // Shows the window normally, undoing the minimise from the row before.
    window->showNormal();

    // Closed by the user, through the window system.
    EXPECT_EQ(closeAsTheUser(*window), !row.minimised) << shown;
    EXPECT_EQ(coordinator.mainWindow(), window) << shown;
    EXPECT_EQ(window->isMinimized(), row.minimised) << shown;
    if (!row.minimised)
      window->hide();  // what the window system does with a close the window agreed to

    // Starting Pondrel again brings it back with the panel.
    const int panels = h.menuBar->panelShows;
    // reopen shows the window normally and opens the panel once.
    coordinator.reopen();
    EXPECT_TRUE(window->isVisible()) << shown;
    EXPECT_FALSE(window->isMinimized()) << shown;
    EXPECT_EQ(h.menuBar->panelShows, panels + 1) << shown;
  }

  // A takeover on screen keeps both where they are.
  h.menuBar->setInTray(false);
  QMainWindow* window = coordinator.mainWindow();
  closeAsTheUser(*window);
  // While a takeover shows, reopen leaves the window minimised and does not open the panel.
  h.takeover->showing = true;
  const int panels = h.menuBar->panelShows;
  coordinator.reopen();
  EXPECT_TRUE(window->isMinimized());
  EXPECT_EQ(h.menuBar->panelShows, panels);

  // The program's own close, as quitting makes it, is never refused: that would stop the quit.
  EXPECT_TRUE(window->close());
  // Unlike the user's close, this close is accepted and hides the window.
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace pondrel
