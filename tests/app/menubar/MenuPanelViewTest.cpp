/*
 * Builds MenuPanelView widgets over a MenuPanelModel state and a private settings store, then
 * inspects the widget tree and the actions it sends. The Panel helper seeds the stored settings as
 * JSON before creating the store, sets the model state and records every MenuBarAction the view
 * emits. texts() gathers the wrapped texts and section labels so tests can check which cards
 * appear. Setting changes go straight to the store and send no action, while pauses, timers, joins
 * and alert rows send actions. settle() runs the event loop so deferred rebuilds finish before the
 * tree is examined again.
 */
#include "app/menubar/FooterButton.h"
#include "app/menubar/LaterRow.h"
#include "app/menubar/MenuPanelModel.h"
#include "app/menubar/MenuPanelView.h"
#include "app/menubar/MuteBell.h"
#include "app/menubar/NextUpCard.h"
#include "app/menubar/PrimaryButton.h"
#include "app/menubar/SectionLabel.h"
#include "app/menubar/WaitingRow.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/Chip.h"
#include "app/widgets/StatusPill.h"
#include "app/widgets/Switch.h"
#include "app/widgets/ToggleRow.h"
#include "app/widgets/WrappedText.h"
#include "platform/system/MemoryDefaults.h"

#include "support/app/BannerSamples.h"
#include "support/app/CoordinatorFakes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// The meeting starts secondsAhead after kBannerNow, lasts 30 minutes and belongs to calendar Work.
// A join link ending in the id is attached unless service is nullopt.
MeetingEvent meeting(std::string id, double secondsAhead, std::optional<std::string> service = "Zoom") {
  MeetingEvent event;
  event.id = id;
  event.title = "Meeting " + id;
  event.start = kBannerNow + secondsAhead;
  event.end = event.start + 1800;
  event.calendarName = "Work";
  if (service)
    event.joinLink = MeetingLink{*service, *Url::parse("https://meet.example.com/" + id)};
  return event;
}

// The alert is created five minutes before kBannerNow; tests vary only the id and the kind.
AttentionAlert alert(std::string id, AttentionAlert::Kind kind) {
  AttentionAlert alert;
  alert.id = id;
  alert.source = "Claude";
  alert.kind = kind;
  alert.title = "Alert " + id;
  alert.createdAt = kBannerNow - 300;
  return alert;
}

/// A panel on a settings store of its own, recording what it sends.
class Panel {
public:
  explicit Panel(FormatContext::Source formatContext, MenuBarState state = MenuPanelModel::initialState(),
                 AlertSettings settings = {}) {
    // The settings JSON is written before the store is built, so the store starts from these
    // settings.
    defaults.setText(SettingsStore::settingsKey, toJson(settings).dump());
    store = std::make_unique<SettingsStore>(defaults, loginItem);
    model.setState(std::move(state));
    // The send callback appends each action the view emits to sent.
    view = std::make_unique<MenuPanelView>(model, *store, std::move(formatContext),
                                           [this](const MenuBarAction& action) { sent.push_back(action); });
  }

  template <typename T>
  QList<T*> all() const {
    // The search stays inside the view's column, where the cards, controls and footer are built.
    return view->column()->findChildren<T*>();
  }
  template <typename T>
  T* one() const {
    QList<T*> found = all<T>();
    // The result is nullptr for none as well as for several, so tests that expect one also catch
    // duplicates.
    return found.size() == 1 ? found.front() : nullptr;
  }
  QStringList texts() const {
    QStringList texts;
    for (WrappedText* text : all<WrappedText>())
      texts << text->text();
    for (SectionLabel* label : all<SectionLabel>())
      texts << label->shownText();
    return texts;
  }
  /// Presses the one chip whose spoken label, else title, is `name`.
  void press(const QString& name) {
    // Accessible names are searched first, and titles only when no accessible name matches. The
    // press fails unless exactly one chip matches.
    QList<Chip*> matches;
    for (Chip* chip : all<Chip>())
      if (chip->accessibleName() == name)
        matches << chip;
    if (matches.isEmpty())
      for (Chip* chip : all<Chip>())
        if (chip->text() == name)
          matches << chip;
    ASSERT_EQ(matches.size(), 1) << name.toStdString();
    matches.front()->click();
  }
  /// Lets the deferred rebuild run.
  void settle() { QCoreApplication::processEvents(); }

  MemoryDefaults defaults;
  pondrel::testing::FakeLoginItem loginItem;
  std::unique_ptr<SettingsStore> store;
  MenuPanelModel model;
  std::unique_ptr<MenuPanelView> view;
  std::vector<MenuBarAction> sent;
};

}  // namespace

// A default state and default settings give the On watch pill, no waiting rows, the empty card,
// the control sections, six switches and a footer in fixed order.
TEST(MenuPanelView, AFreshPanelShowsTheEmptyCardControlsAndFooter) {
  BannerScope scope;
  Panel panel(scope.contextSource());
  EXPECT_EQ(panel.view->width(), MenuPanelView::kWidth);
  ASSERT_NE(panel.one<StatusPill>(), nullptr);
  EXPECT_EQ(panel.one<StatusPill>()->text(), "On watch");
  EXPECT_EQ(panel.one<StatusPill>()->dotColor(), Theme::go());
  EXPECT_TRUE(panel.all<WaitingRow>().isEmpty());
  EXPECT_EQ(panel.one<NextUpCard>(), nullptr);
  QStringList texts = panel.texts();
  EXPECT_TRUE(texts.contains("Nothing coming up"));
  EXPECT_TRUE(texts.contains("TAKE OVER THE SCREEN"));
  EXPECT_TRUE(texts.contains("PONDREL ME IN"));
  EXPECT_TRUE(texts.contains("PAUSE ALERTS"));
  EXPECT_FALSE(texts.contains("Calendar access is off"));
  EXPECT_EQ(panel.all<ToggleRow>().size(), 6);
  QStringList footer;
  for (FooterButton* button : panel.all<FooterButton>())
    footer << button->text();
  EXPECT_EQ(footer, QStringList({"Test takeover", "Settings", "Quit"}));
}

TEST(MenuPanelView, CardsFollowAccessProblemAndMeetings) {
  BannerScope scope;
  struct Case {
    const char* name;
    bool access;
    bool problem;
    int meetings;
    QStringList present;
    QStringList absent;
    int laterRows;
    bool unreadable = false;
  };
  // Each case sets calendar access, a sign-in problem, an unreadable calendar and a meeting count.
  // Meeting i starts 600·i seconds ahead. With six meetings, the first fills UP NEXT, the 2nd to
  // 5th form the later list and the sixth is not shown.
  const Case cases[] = {
      {"no access hides the meetings",
       false,
       false,
       3,
       {"Calendar access is off"},
       {"Nothing coming up", "UP NEXT"},
       0},
      {"the problem stands above the access card",
       false,
       true,
       0,
       {"Calendar sign-in stopped", "Calendar access is off"},
       {"UP NEXT"},
       0},
      {"one meeting has no later list", true, false, 1, {"UP NEXT"}, {"LATER", "Nothing coming up"}, 0},
      {"a calendar that cannot be read has a card of its own",
       true,
       false,
       1,
       {"A calendar can't be read", "Pondrel cannot read /data/calendars/work. Its meetings won't alert until it can.",
        "UP NEXT"},
       {"Calendar sign-in stopped"},
       0,
       true},
      {"six meetings list the 2nd to the 5th", true, false, 6, {"UP NEXT", "LATER"}, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuBarState state = MenuPanelModel::initialState();
    state.hasCalendarAccess = c.access;
    if (c.problem)
      state.calendarProblem = "Your Google sign-in stopped working.";
    if (c.unreadable)
      state.calendarReadProblem = "Pondrel cannot read /data/calendars/work. Its meetings won't alert until it can.";
    for (int i = 0; i < c.meetings; ++i)
      state.upcoming.push_back(meeting(std::to_string(i + 1), 600.0 * (i + 1)));
    Panel panel(scope.contextSource(), state);
    QStringList texts = panel.texts();
    for (const QString& text : c.present)
      EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    for (const QString& text : c.absent)
      EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    QList<LaterRow*> rows = panel.all<LaterRow>();
    ASSERT_EQ(rows.size(), c.laterRows);
    if (c.laterRows == 4) {
      EXPECT_EQ(rows.front()->event().id, "2");
      EXPECT_EQ(rows.back()->event().id, "5");
    }
    // The comparison uses positions in texts(), which follow the order findChildren returns.
    if (c.problem) {
      int problem = static_cast<int>(texts.indexOf("Calendar sign-in stopped"));
      int access = static_cast<int>(texts.indexOf("Calendar access is off"));
      EXPECT_LT(problem, access);
    }
  }
}

// Waiting alerts split into groups. Questions and approvals keep their given order under WAITING
// ON YOU, and done alerts follow under FINISHED in reverse order, giving q1 q2 d2 d1.
TEST(MenuPanelView, WaitingAlertsKeepTheirOrderFinishedOnesAreReversedAndManyScroll) {
  BannerScope scope;
  using Kind = AttentionAlert::Kind;
  MenuBarState state = MenuPanelModel::initialState();
  state.waiting = {alert("q1", Kind::question), alert("d1", Kind::done), alert("q2", Kind::approval),
                   alert("d2", Kind::done)};
  Panel few(scope.contextSource(), state);
  QStringList ids;
  for (WaitingRow* row : few.all<WaitingRow>())
    ids << QString::fromStdString(row->alert().id);
  EXPECT_EQ(ids, QStringList({"q1", "q2", "d2", "d1"}));
  EXPECT_EQ(few.view->waitingScroll(), nullptr);
  EXPECT_TRUE(few.texts().contains("WAITING ON YOU"));
  EXPECT_TRUE(few.texts().contains("FINISHED"));

  for (int i = 0; i < 3; ++i)
    state.waiting.push_back(alert("more" + std::to_string(i), Kind::question));
  // Seven rows still fit without a scroll area. The eighth adds one, 360 pixels high, whose
  // content overflows.
  Panel seven(scope.contextSource(), state);
  EXPECT_EQ(seven.view->waitingScroll(), nullptr);
  state.waiting.push_back(alert("eighth", Kind::question));
  Panel eight(scope.contextSource(), state);
  ASSERT_NE(eight.view->waitingScroll(), nullptr);
  EXPECT_EQ(eight.view->waitingScroll()->height(), 360);
  EXPECT_GT(eight.view->waitingScroll()->verticalScrollBar()->maximum(), 0);
}

TEST(MenuPanelView, WaitingListHeightRule) {
  // Pairs give the panel's height limit and the waiting list height: 320 gives 150, 900 gives 360,
  // and from 1000 up the height stays at 372.
  const std::pair<double, int> cases[] = {{320, 150}, {900, 360}, {1000, 372}, {2000, 372}};
  for (auto [limit, height] : cases)
    EXPECT_EQ(MenuPanelView::waitingListHeight(limit), height) << limit;
}

TEST(MenuPanelView, PanelIsAsTallAsItsContentUpToTheLimit) {
  BannerScope scope;
  MenuBarState state = MenuPanelModel::initialState();
  for (int i = 0; i < 6; ++i)
    state.upcoming.push_back(meeting(std::to_string(i + 1), 600.0 * (i + 1)));
  Panel panel(scope.contextSource(), state);
  int natural = panel.view->column()->height();
  // The default limit is 900, so the view takes the column's natural height when that is smaller.
  EXPECT_EQ(panel.view->height(), std::min(natural, 900));
  // Lowering the limit to 400 caps the view, keeps its width and makes the scroll area scrollable.
  panel.model.setMaxHeight(400);
  panel.settle();
  EXPECT_EQ(panel.view->height(), 400);
  EXPECT_EQ(panel.view->width(), MenuPanelView::kWidth);
  EXPECT_GT(panel.view->scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST(MenuPanelView, ChipsAndFooterSendTheirActions) {
  BannerScope scope;
  Panel panel(scope.contextSource());
  for (const char* chip : {"Pause alerts for 30 minutes", "Pause alerts for 1 hour", "Pause alerts for 2 hours",
                           "Pondrel me in 5 minutes", "Pondrel me in 30 minutes"})
    panel.press(chip);
  for (const QString title : {"Test takeover", "Settings", "Quit"})
    for (FooterButton* button : panel.all<FooterButton>())
      if (button->text() == title)
        button->click();
  // Actions arrive in press order; pause lengths are in seconds and timer lengths in minutes.
  std::vector<MenuBarAction> expected = {MenuBarAction::pause(1800),    MenuBarAction::pause(3600),
                                         MenuBarAction::pause(7200),    MenuBarAction::startTimer(5),
                                         MenuBarAction::startTimer(30), MenuBarAction::testAlert(),
                                         MenuBarAction::openSettings(), MenuBarAction::quit()};
  EXPECT_EQ(panel.sent, expected);
}

// Tomorrow computes its pause at the moment of the press from the scope's current time, not when
// the panel was drawn.
TEST(MenuPanelView, TomorrowIsMeasuredAtThePress) {
  BannerScope scope;
  Panel panel(scope.contextSource());
  // Drawn in the morning, pressed at 23:59:30 Berlin time.
  scope.now = Date::fromUnix(1773183570);
  panel.press("Tomorrow");
  ASSERT_EQ(panel.sent.size(), 1u);
  EXPECT_EQ(panel.sent[0], MenuBarAction::pause(60));
  // 30 s before the next midnight gives 60, while 90.7 s gives 90. The expectations thus show
  // fractions dropped and a floor of 60 seconds.
  scope.now = Date::fromUnix(1773183600 - 90.7);
  panel.press("Tomorrow");
  EXPECT_EQ(panel.sent[1], MenuBarAction::pause(90));
}

TEST(MenuPanelView, PausedRowResumesAndAPastPauseShowsTheChips) {
  BannerScope scope;
  MenuBarState state = MenuPanelModel::initialState();
  // Paused for an hour: the pill reads Paused, the Tomorrow chip is gone, and Resume sends a pause
  // with no end.
  state.pausedUntil = kBannerNow + 3600;
  Panel paused(scope.contextSource(), state);
  EXPECT_EQ(paused.one<StatusPill>()->text(), "Paused");
  EXPECT_TRUE(paused.texts().contains("Alerts are paused"));
  EXPECT_TRUE(paused.texts().contains("Until 9:00 AM"));
  EXPECT_EQ(paused.view->chip("Tomorrow"), nullptr);
  paused.press("Resume");
  ASSERT_EQ(paused.sent.size(), 1u);
  EXPECT_EQ(paused.sent[0], MenuBarAction::pause(std::nullopt));

  // A pausedUntil already in the past counts as not paused, so the chips return.
  state.pausedUntil = kBannerNow - 1;
  Panel over(scope.contextSource(), state);
  EXPECT_EQ(over.one<StatusPill>()->text(), "On watch");
  EXPECT_NE(over.view->chip("Tomorrow"), nullptr);
}

TEST(MenuPanelView, RunningTimerShowsItsClockAndCancels) {
  BannerScope scope;
  // The clock rounds time left up to whole seconds (59.2 shows 1:00), and zero or less reads
  // time's up. While a timer runs, the start-timer chips are hidden and Cancel sends cancelTimer.
  const std::pair<double, QString> cases[] = {
      {59.2, "Timer: 1:00 left"}, {754, "Timer: 12:34 left"}, {0, "Timer: time's up"}, {-5, "Timer: time's up"}};
  for (const auto& [left, text] : cases) {
    MenuBarState state = MenuPanelModel::initialState();
    state.timerEndsAt = kBannerNow + left;
    Panel panel(scope.contextSource(), state);
    ASSERT_NE(panel.view->timerText(), nullptr);
    EXPECT_EQ(panel.view->timerText()->text(), text);
    for (Chip* chip : panel.all<Chip>())
      EXPECT_FALSE(chip->accessibleName().startsWith("Pondrel me in"));
    panel.press("Cancel");
    EXPECT_EQ(panel.sent, std::vector<MenuBarAction>{MenuBarAction::cancelTimer()});
  }
}

TEST(MenuPanelView, LeadTimeChipsSelectAndSave) {
  BannerScope scope;
  struct Case {
    int lead;
    QString selected;
    QString summary;
  };
  // Only lead times that have a chip select one (0 and 60); 180 and 30 select none, yet the
  // summary still states them.
  const Case cases[] = {{0, "At start", "right at the start"},
                        {60, "1 min", "1 minute before"},
                        {180, "", "3 minutes before"},
                        {30, "", "30 seconds before"}};
  for (const Case& c : cases) {
    AlertSettings settings;
    settings.leadTimeSeconds = c.lead;
    Panel panel(scope.contextSource(), MenuPanelModel::initialState(), settings);
    QStringList selected;
    for (Chip* chip : panel.all<Chip>())
      if (chip->isSelected())
        selected << chip->text();
    EXPECT_EQ(selected, c.selected.isEmpty() ? QStringList() : QStringList{c.selected}) << c.lead;
    EXPECT_EQ(panel.view->leadSummary()->text(), c.summary);
  }
  Panel panel(scope.contextSource());
  int writes = panel.defaults.writeCount();
  // Choosing a lead time writes the store exactly once and sends no action.
  panel.press("Take over 5 minutes before");
  EXPECT_EQ(panel.store->settings().leadTimeSeconds, 300);
  EXPECT_EQ(panel.defaults.writeCount(), writes + 1);
  EXPECT_TRUE(panel.sent.empty());
}

TEST(MenuPanelView, SwitchesWriteTheirSettingAtOnce) {
  BannerScope scope;
  Panel panel(scope.contextSource());
  QList<ToggleRow*> rows = panel.all<ToggleRow>();
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[0]->text(), "Play a sound");
  // Row 0 is the sound switch and row 5 is hold-while-sharing. Each click writes settings JSON at
  // once, which decodes back to the store's settings.
  rows[0]->click();
  EXPECT_FALSE(panel.store->settings().soundEnabled);
  rows[5]->click();
  EXPECT_FALSE(panel.store->settings().holdWhileSharing);
  auto stored = json::parse(*panel.defaults.text(SettingsStore::settingsKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(decodeAlertSettings(*stored), panel.store->settings());
  panel.settle();
  // Only after the rebuild does the first row show off.
  EXPECT_FALSE(panel.all<ToggleRow>()[0]->isOn());
  // The panel gives each row its words for screen readers.
  EXPECT_EQ(panel.all<ToggleRow>()[0]->stateText(), "Off");
  EXPECT_EQ(panel.all<ToggleRow>()[1]->stateText(), "On");
  EXPECT_TRUE(panel.sent.empty());
}

TEST(MenuPanelView, TogglingAMuteTwiceLeavesTheMeetingUnmuted) {
  BannerScope scope;
  MenuBarState state = MenuPanelModel::initialState();
  state.upcoming = {meeting("1", 600), meeting("2", 1800)};
  Panel panel(scope.contextSource(), state);
  int writes = panel.defaults.writeCount();
  NextUpCard* card = panel.one<NextUpCard>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->header()->shownText(), "UP NEXT");
  // Each click of the next-up bell flips the mute for that meeting with one write. After settle,
  // the header and the bell symbol show the new state.
  card->bell()->click();
  EXPECT_TRUE(panel.store->settings().isMuted(state.upcoming[0]));
  EXPECT_EQ(panel.defaults.writeCount(), writes + 1);
  panel.settle();
  card = panel.one<NextUpCard>();
  EXPECT_EQ(card->header()->shownText(), "UP NEXT, MUTED");
  EXPECT_EQ(card->bell()->symbol(), "bell.slash.fill");
  card->bell()->click();
  EXPECT_FALSE(panel.store->settings().isMuted(state.upcoming[0]));
  EXPECT_EQ(panel.defaults.writeCount(), writes + 2);
  panel.settle();
  EXPECT_EQ(panel.one<NextUpCard>()->bell()->symbol(), "bell");
  EXPECT_TRUE(panel.sent.empty());

  // Later rows carry bells of their own for their meetings.
  panel.one<LaterRow>()->bell()->click();
  EXPECT_TRUE(panel.store->settings().isMuted(state.upcoming[1]));
}

TEST(MenuPanelView, JoinsAndAlertRowsSendWithTheirIds) {
  BannerScope scope;
  MenuBarState state = MenuPanelModel::initialState();
  state.upcoming = {meeting("1", 600), meeting("2", 1800, "Link")};
  state.waiting = {alert("q1", AttentionAlert::Kind::question), alert("d1", AttentionAlert::Kind::done)};
  Panel panel(scope.contextSource(), state);
  panel.one<NextUpCard>()->joinButton()->click();
  panel.one<LaterRow>()->joinPill()->click();
  QList<WaitingRow*> rows = panel.all<WaitingRow>();
  // rows[0] is q1 and rows[1] is d1, because questions come before finished alerts. Open and clear
  // send the alert id, and joins send the meeting's link.
  rows[0]->openButton()->click();
  rows[1]->clearButton()->click();
  std::vector<MenuBarAction> expected = {MenuBarAction::join(*Url::parse("https://meet.example.com/1")),
                                         MenuBarAction::join(*Url::parse("https://meet.example.com/2")),
                                         MenuBarAction::openWaiting("q1"), MenuBarAction::clearWaiting("d1")};
  EXPECT_EQ(panel.sent, expected);
}

TEST(MenuPanelView, ASwitchSlidesInPlaceAndOtherChangesRebuild) {
  // Motion is enabled so the switch animates instead of jumping.
  BannerScope scope({.reduceMotion = false, .increaseContrast = false});
  MenuBarState state = MenuPanelModel::initialState();
  state.upcoming = {meeting("1", 600)};
  Panel panel(scope.contextSource(), state);
  QPointer<QWidget> column = panel.view->column();
  QPointer<ToggleRow> sound = panel.all<ToggleRow>()[0];
  ASSERT_TRUE(sound->isOn());

  sound->click();
  panel.settle();
  // The same tree: the row that was clicked is still there, its switch sliding.
  ASSERT_TRUE(sound);
  EXPECT_EQ(panel.view->column(), column.data());
  EXPECT_FALSE(sound->isOn());
  EXPECT_TRUE(sound->drawnSwitch().isSliding());
  // A knob position is collected on each poll; three or more distinct values show intermediate
  // frames before it rests at 0 for off.
  std::set<double> positions{sound->drawnSwitch().knobPosition()};
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        positions.insert(sound->drawnSwitch().knobPosition());
        return !sound->drawnSwitch().isSliding();
      },
      5000));
  EXPECT_EQ(sound->drawnSwitch().knobPosition(), 0.0);
  EXPECT_GE(positions.size(), 3u) << "the knob moves over several frames";

  // The lead time also changes in place.
  panel.press("Take over 5 minutes before");
  panel.settle();
  EXPECT_EQ(panel.view->column(), column.data());
  EXPECT_TRUE(panel.view->chip("5 min")->isSelected());
  EXPECT_FALSE(panel.view->chip("1 min")->isSelected());
  EXPECT_EQ(panel.view->leadSummary()->text(), "5 minutes before");

  // The same state pushed again changes nothing; a new row builds the tree anew.
  panel.model.setState(state);
  panel.settle();
  EXPECT_EQ(panel.view->column(), column.data());
  state.upcoming.push_back(meeting("2", 1200));
  panel.model.setState(state);
  panel.settle();
  // A different upcoming list replaces the column widget.
  EXPECT_NE(panel.view->column(), column.data());
  // So does a setting the panel shows in more than one place.
  QPointer<QWidget> rebuilt = panel.view->column();
  panel.all<MuteBell>().front()->click();
  panel.settle();
  EXPECT_NE(panel.view->column(), rebuilt.data());
}
