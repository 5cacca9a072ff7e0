/*
 * Checks how a menu bar state becomes the status item's face: StatusItemFace::of takes the state,
 * the alert settings, a flag and the current time, and yields the icon name, the spoken label, the
 * title and the tool tip. The other tests cover the status notifier tool tip, the panel height
 * limit, which actions keep the panel open, and CompactTitle's request, check and tick cycle.
 * Every face test measures time from the fixed kNow, so offsets are exact seconds.
 */
#include "app/localization/L10n.h"
#include "app/menubar/CompactTitle.h"
#include "app/menubar/MenuBarController.h"
#include "app/menubar/StatusItemFace.h"
#include "app/menubar/StatusNotifierItem.h"

#include "support/app/OutsideText.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

// Fixed clock for every face test, so pause and meeting offsets below are plain seconds from it.
const Date kNow = Date::fromUnix(1767261600);

// An alert made a minute before kNow; only its id and kind vary between calls.
AttentionAlert waitingAlert(std::string id, AttentionAlert::Kind kind) {
  AttentionAlert alert;
  alert.id = std::move(id);
  alert.source = "Claude";
  alert.kind = kind;
  alert.title = "Which branch?";
  alert.createdAt = kNow - 60;
  return alert;
}

// A half-hour meeting starting the given number of seconds after kNow.
MeetingEvent meetingIn(double seconds) {
  MeetingEvent event;
  event.id = "m";
  event.title = "Standup";
  event.start = kNow + seconds;
  event.end = event.start + 1800;
  return event;
}

}  // namespace

// The 700-second meeting shows as "in 12m", so the minutes are not cut down to 11. A pause hides
// the meeting from the title but still counts who waits, and alerts of kind done never count as
// waiting.
TEST(StatusItemFace, SymbolSpokenLabelAndText) {
  L10n::Scope english(L10n::shippedCatalog("en"));
  using Kind = AttentionAlert::Kind;
  struct Case {
    const char* name;
    // Seconds from kNow to the end of a pause, or no pause at all.
    std::optional<double> pausedFor;
    std::vector<Kind> waiting;
    std::optional<double> meetingIn;
    std::string icon;
    std::string spoken;
    std::string title;
  };
  const Case cases[] = {
      {"nothing", std::nullopt, {}, std::nullopt, "calendar.badge.clock", "Pondrel", ""},
      {"a meeting ahead", std::nullopt, {}, 700, "calendar.badge.clock", "Pondrel", " in 12m"},
      {"paused wins over waiting", 600, {Kind::question}, 700, "pause.circle", "Pondrel, paused", " 1 waiting"},
      {"a pause in the past", -1, {}, 700, "calendar.badge.clock", "Pondrel", " in 12m"},
      {"finished alerts do not wait",
       std::nullopt,
       {Kind::done, Kind::done},
       std::nullopt,
       "calendar.badge.clock",
       "Pondrel",
       ""},
      {"two waiting",
       std::nullopt,
       {Kind::question, Kind::done, Kind::approval},
       700,
       "exclamationmark.bubble.fill",
       "Pondrel, 2 waiting on you",
       " 2 waiting · in 12m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuBarState state;
    // An offset of -1 puts pausedUntil one second before kNow, and the face then treats it as no
    // pause.
    if (c.pausedFor)
      state.pausedUntil = kNow + *c.pausedFor;
    // Gives each alert its own id: a0, a1 and so on.
    for (std::size_t i = 0; i < c.waiting.size(); ++i)
      state.waiting.push_back(waitingAlert("a" + std::to_string(i), c.waiting[i]));
    if (c.meetingIn)
      state.upcoming.push_back(meetingIn(*c.meetingIn));
    StatusItemFace face = StatusItemFace::of(state, AlertSettings{}, false, kNow);
    EXPECT_EQ(face.iconName, c.icon);
    EXPECT_EQ(face.spokenLabel, c.spoken);
    EXPECT_EQ(face.title, c.title);
    // With the third argument true, the title is empty whatever the state holds.
    EXPECT_EQ(StatusItemFace::of(state, AlertSettings{}, true, kNow).title, "");
  }
}

// The meeting text comes without its leading space, on its own line above the click hint.
TEST(StatusItemFace, ToolTipSaysWhatAClickDoes) {
  L10n::Scope english(L10n::shippedCatalog("en"));
  MenuBarState state;
  EXPECT_EQ(StatusItemFace::of(state, AlertSettings{}, false, kNow).toolTipText(),
            "Opens the panel with your next meetings.");
  state.upcoming.push_back(meetingIn(300));
  EXPECT_EQ(StatusItemFace::of(state, AlertSettings{}, false, kNow).toolTipText(),
            "in 5m\nOpens the panel with your next meetings.");
}

TEST(StatusNotifierItem, TheToolTipCarriesATitleAsTextToHostsThatReadMarkup) {
  // The description must hold no '<', yet rendering it as rich text inside a pre-wrap paragraph
  // must give back the exact text, newline included. So markup characters are escaped rather than
  // dropped.
  pondrel::testing::MarkupBait bait;
  StatusNotifierItem item;
  QImage icon(44, 44, QImage::Format_ARGB32);
  icon.fill(Qt::white);
  QString text = bait.text() + "\nOpens the panel with your next meetings.";
  item.setAppearance(icon, "Pondrel", text, bait.text());
  QString description = item.toolTip().description;
  EXPECT_FALSE(description.contains('<'));
  EXPECT_EQ(pondrel::testing::toolTipAsShown("<p style=\"white-space:pre-wrap\">" + description + "</p>"), text);
  EXPECT_EQ(item.toolTip().title, "Pondrel");
}

// label() is the title without its leading space. Muting the only meeting through the settings
// leaves nothing to show.
TEST(StatusItemFace, LabelDropsTheLeadingSpaceAndMutedMeetingsDoNotCount) {
  L10n::Scope english(L10n::shippedCatalog("en"));
  MenuBarState state;
  state.upcoming.push_back(meetingIn(300));
  AlertSettings settings;
  EXPECT_EQ(StatusItemFace::of(state, settings, false, kNow).label(), "in 5m");
  settings.toggleMute(state.upcoming.front());
  EXPECT_EQ(StatusItemFace::of(state, settings, false, kNow).label(), "");
}

TEST(MenuBarController, PanelHeightLimitFollowsTheScreen) {
  // The limit is the available height less 40, but never under 320: 300 and 360 both give 320, 361
  // gives 321 and 1000 gives 960.
  const std::pair<double, double> cases[] = {{300, 320}, {360, 320}, {361, 321}, {1000, 960}};
  for (auto [available, limit] : cases)
    EXPECT_EQ(MenuBarController::panelMaxHeight(available), limit) << available;
}

// Actions that change what the panel shows keep it open. Joining, opening something elsewhere, a
// test alert and quitting close it.
TEST(MenuBarController, WhichActionsKeepThePanelOpen) {
  const std::pair<MenuBarAction, bool> cases[] = {
      {MenuBarAction::pause(1800), true},
      {MenuBarAction::resume(), true},
      {MenuBarAction::clearWaiting("a"), true},
      {MenuBarAction::startTimer(5), true},
      {MenuBarAction::clearFinished(), true},
      {MenuBarAction::cancelTimer(), true},
      {MenuBarAction::join(*Url::parse("https://meet.example.com/x")), false},
      {MenuBarAction::openWaiting("a"), false},
      {MenuBarAction::testAlert(), false},
      {MenuBarAction::openSettings(), false},
      {MenuBarAction::openCalendarPrivacySettings(), false},
      {MenuBarAction::quit(), false},
  };
  for (const auto& [action, keeps] : cases)
    EXPECT_EQ(MenuBarController::keepsPanelOpen(action), keeps) << static_cast<int>(action.kind);
}

// The callback tells the title whether the item is out of sight; the test flips it through hidden.
TEST(CompactTitle, HidesTheTextWhileTheItemIsOutOfSightAndRetriesLater) {
  bool hidden = true;
  CompactTitle title([&] { return hidden; });
  EXPECT_TRUE(title.requestCheck());
  // requestCheck only succeeds while no check is pending. check() then clears the pending request.
  EXPECT_FALSE(title.requestCheck());  // one check at a time
  EXPECT_TRUE(title.check(true));
  EXPECT_TRUE(title.isCompact());
  EXPECT_FALSE(title.isCheckPending());

  // Compact lasts kTicksBeforeRetry ticks: after one tick fewer it still holds, and the next tick
  // ends it so the text is tried again.
  for (int tick = 1; tick < CompactTitle::kTicksBeforeRetry; ++tick)
    title.tick();
  EXPECT_TRUE(title.isCompact());
  title.tick();
  EXPECT_FALSE(title.isCompact());

  title.requestCheck();
  EXPECT_TRUE(title.check(true));
  // A change of screens ends compact mode at once, without waiting for the ticks.
  title.screensChanged();
  EXPECT_FALSE(title.isCompact());

  // An empty text or an item in sight stays as it is.
  title.requestCheck();
  EXPECT_FALSE(title.check(false));
  hidden = false;
  title.requestCheck();
  EXPECT_FALSE(title.check(true));
  EXPECT_FALSE(title.isCompact());
}

// A default-made title has no callback to ask, so check() never turns it compact.
TEST(CompactTitle, WithoutGeometryTheItemNeverTurnsCompact) {
  CompactTitle title;
  title.requestCheck();
  EXPECT_FALSE(title.check(true));
  EXPECT_FALSE(title.isCompact());
}
