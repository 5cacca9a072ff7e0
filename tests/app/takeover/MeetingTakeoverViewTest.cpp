/*
 * Tests MeetingTakeoverView by building it with `show()`, which sizes it to a given screen, lays
 * it out offscreen and collects every TakeoverAction the view reports into `Shown::answers`. Each
 * test reads the view's accessors (`shownButtons`, `countdown`, `title`, `companionRows` and
 * others) and compares them with table rows, spoken accessibility names, font sizes or rendered
 * pixels. TakeoverScope supplies the FormatContext and a settable `now`; a test moves `now` and
 * then calls `view.tick()` to make the countdown and the "Until it starts" button follow that
 * clock.
 */
#include "app/takeover/MeetingTakeoverView.h"

#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverBox.h"
#include "app/takeover/TakeoverButtonArea.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "app/widgets/WrappedText.h"
#include "core/links/InPerson.h"

#include "support/app/Artifacts.h"
#include "support/app/Pixels.h"
#include "support/app/SpokenTree.h"
#include "support/app/TakeoverSamples.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace pondrel;
using namespace pondrel::testing;
using Style = PondrelButton::Style;

namespace {

// Yields "(none)" for a null widget so a line the view did not create can sit in a table as a
// plain string, and EXPECT_EQ compares it without dereferencing null.
std::string text(WrappedText* text) { return text ? text->text().toStdString() : "(none)"; }

// Owns the view together with the actions it reported, in the order the callback received them.
struct Shown {
  std::unique_ptr<MeetingTakeoverView> view;
  std::vector<TakeoverAction> answers;
};

std::unique_ptr<Shown> show(const FormatContext& context, MeetingEvent event, AlertSettings settings = {},
                            std::vector<MeetingCompanion> companions = {}, QSize screen = {1728, 1117}) {
  auto shown = std::make_unique<Shown>();
  // The callback captures the raw Shown pointer, not the unique_ptr; moving the unique_ptr out of
  // `show` leaves the heap object in place, so the pointer stays valid for as long as the returned
  // Shown lives.
  Shown* raw = shown.get();
  shown->view =
      std::make_unique<MeetingTakeoverView>(std::move(event), std::move(companions), settings, context,
                                            [raw](const TakeoverAction& action) { raw->answers.push_back(action); });
  // Resizing before `show()` makes the first layout happen at the requested screen size (1728x1117
  // unless a test passes another).
  shown->view->resize(screen);
  // Lets the view be shown, laid out and grabbed as an image without a window appearing on a
  // display.
  shown->view->setAttribute(Qt::WA_DontShowOnScreen);
  shown->view->show();
  return shown;
}

/// "Title" for a secondary button, "Title*" for a primary one, "Title!" when it presses on
/// Return.
std::vector<std::string> described(const QList<PondrelButton*>& buttons) {
  std::vector<std::string> result;
  for (PondrelButton* button : buttons) {
    std::string entry = button->text().toStdString();
    // Suffixes are added in a fixed order, so a primary button that also takes Return reads "Join
    // Zoom*!", never "Join Zoom!*".
    if (button->style() == Style::primary)
      entry += "*";
    if (button->pressesOnReturn())
      entry += "!";
    result.push_back(entry);
  }
  return result;
}

}  // namespace

// Each row names an event and settings and gives the expected described buttons, the key hint
// text, and whether a separate running-late button exists.
TEST(MeetingTakeoverView, ButtonsAndKeyHintFitTheEvent) {
  TakeoverScope scope;
  // An all-day meeting still gets "Until it starts", but the row below expects no running-late
  // button for it.
  MeetingEvent allDay = takeoverMeeting(60);
  allDay.isAllDay = true;
  AlertSettings noLateness;
  noLateness.runningLateEnabled = false;
  struct Row {
    const char* name;
    MeetingEvent event;
    AlertSettings settings;
    std::vector<std::string> buttons;
    std::string hint;
    bool runningLate;
  };
  const std::vector<std::string> snoozes{"Snooze 1 min", "Snooze 2 min", "Snooze 5 min"};
  // Builds the expected list in the view's order: main buttons, the three snoozes, "Until it
  // starts" only for meetings, then dismiss. For example, `with({"Join Zoom*!"}, true, "Dismiss")`
  // gives six entries ending "Until it starts", "Dismiss".
  auto with = [&](std::vector<std::string> main, bool untilStart, std::string dismiss) {
    std::vector<std::string> all = std::move(main);
    all.insert(all.end(), snoozes.begin(), snoozes.end());
    if (untilStart)
      all.push_back("Until it starts");
    all.push_back(dismiss);
    return all;
  };
  const Row rows[] = {
      {"zoom",
       takeoverMeeting(60),
       {},
       with({"Join Zoom*!"}, true, "Dismiss"),
       "Return to join. Esc to dismiss.",
       true},
      {"plain link",
       takeoverMeeting(60, "Link"),
       {},
       with({"Join meeting*!"}, true, "Dismiss"),
       "Return to join. Esc to dismiss.",
       true},
      {"reminder with plain link",
       takeoverReminder("Link"),
       {},
       with({"Mark as done*!", "Open link"}, false, "Dismiss"),
       "Return to mark it done. Esc to dismiss.",
       false},
      {"reminder with teams",
       takeoverReminder("Microsoft Teams"),
       {},
       with({"Mark as done*!", "Join Microsoft Teams"}, false, "Dismiss"),
       "Return to mark it done. Esc to dismiss.",
       false},
      {"in person",
       inPersonMeeting(),
       {},
       with({"Open in Maps*!"}, true, "Dismiss"),
       "Return to open in Maps. Esc to dismiss.",
       true},
      {"nothing to open", takeoverMeeting(60, std::nullopt), {}, with({}, true, "Dismiss!"), "Esc to dismiss.", true},
      {"all day", allDay, {}, with({"Join Zoom*!"}, true, "Dismiss"), "Return to join. Esc to dismiss.", false},
      {"running late off", takeoverMeeting(60), noLateness, with({"Join Zoom*!"}, true, "Dismiss"),
       "Return to join. Esc to dismiss.", false},
  };
  // SCOPED_TRACE labels each failure with the row's name, because all rows run in one test.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shown = show(scope.context(), row.event, row.settings);
    EXPECT_EQ(described(shown->view->shownButtons()), row.buttons);
    EXPECT_EQ(text(shown->view->keyHint()), row.hint);
    // The running-late button is not among `shownButtons()`, so its presence is checked on its
    // own.
    EXPECT_EQ(shown->view->runningLateButton() != nullptr, row.runningLate);
    if (shown->view->runningLateButton()) {
      EXPECT_EQ(shown->view->runningLateButton()->style(), Style::subtle);
      EXPECT_FALSE(shown->view->runningLateButton()->pressesOnReturn());
    }
  }
}

// Clicks every shown button in order and then the running-late button, so `answers` must list the
// actions in exactly that order.
TEST(MeetingTakeoverView, EachButtonAnswersItsAction) {
  TakeoverScope scope;
  AlertSettings settings;
  // Snooze lengths are given in seconds here; each one becomes `TakeoverAction::snooze` with the
  // same number.
  settings.snoozeOptionsSeconds = {60, 120, 300};
  Url link = *Url::parse("https://meet.example.com/meet");
  // The in-person meeting's button answers with the maps URL built from its location, not with a
  // join link.
  Url maps = *InPerson::mapsURL(inPersonMeeting().location);
  struct Row {
    MeetingEvent event;
    std::vector<TakeoverAction> answers;
  };
  const Row rows[] = {
      {takeoverMeeting(60),
       {TakeoverAction::join(link), TakeoverAction::snooze(60), TakeoverAction::snooze(120),
        TakeoverAction::snooze(300), TakeoverAction::snoozeUntilStart(), TakeoverAction::dismiss(),
        TakeoverAction::runningLate()}},
      {inPersonMeeting(),
       {TakeoverAction::openMap(maps), TakeoverAction::snooze(60), TakeoverAction::snooze(120),
        TakeoverAction::snooze(300), TakeoverAction::snoozeUntilStart(), TakeoverAction::dismiss(),
        TakeoverAction::runningLate()}},
      {takeoverReminder("Link"),
       {TakeoverAction::complete(), TakeoverAction::join(link), TakeoverAction::snooze(60), TakeoverAction::snooze(120),
        TakeoverAction::snooze(300), TakeoverAction::dismiss()}},
  };
  for (const Row& row : rows) {
    auto shown = show(scope.context(), row.event, settings);
    for (PondrelButton* button : shown->view->shownButtons())
      button->click();
    if (shown->view->runningLateButton())
      shown->view->runningLateButton()->click();
    // The reminder row has neither `snoozeUntilStart` nor `runningLate`, because those buttons are
    // not shown for reminders.
    EXPECT_EQ(shown->answers, row.answers);
  }
}

// `takeoverMeeting(2)` starts two seconds after `scope.now`, so the first countdown reads "Starts
// in 0:02". The ticker fires every 1000 ms.
TEST(MeetingTakeoverView, CountdownAndUntilItStartsFollowTheClock) {
  TakeoverScope scope;
  auto shown = show(scope.context(), takeoverMeeting(2));
  MeetingTakeoverView& view = *shown->view;
  ASSERT_NE(view.ticker(), nullptr);
  EXPECT_EQ(view.ticker()->interval(), 1000);
  EXPECT_TRUE(view.ticker()->isActive());
  EXPECT_EQ(text(view.countdown()), "Starts in 0:02");
  EXPECT_EQ(view.countdown()->accessibleName(), "Time until start");
  EXPECT_EQ(view.countdown()->accessibleDescription(), "Starts in less than a minute");
  ASSERT_NE(view.untilStartButton(), nullptr);
  EXPECT_TRUE(view.untilStartButton()->isVisible());
  // Width before the until-start button hides, for the comparison after the relayout.
  int widthBefore = view.buttonArea()->width();

  // Moving the clock 2 s forward reaches the start time, so the next tick switches to "Starting
  // now" and hides "Until it starts".
  scope.now = scope.now + 2;
  view.tick();
  EXPECT_EQ(text(view.countdown()), "Starting now");
  EXPECT_FALSE(view.untilStartButton()->isVisible());
  // Hiding a button only posts a LayoutRequest; delivering it lets the button area shrink before
  // its width is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_LT(view.buttonArea()->width(), widthBefore);

  // 120 more seconds past the start: the visible text abbreviates to "2 min" while the accessible
  // description spells out "minutes".
  scope.now = scope.now + 120;
  view.tick();
  EXPECT_EQ(text(view.countdown()), "Started 2 min ago");
  EXPECT_EQ(view.countdown()->accessibleDescription(), "Started 2 minutes ago");

  // A reminder's countdown is named for its due time, and it has no until-start button at all.
  auto reminder = show(scope.context(), takeoverReminder());
  EXPECT_EQ(reminder->view->countdown()->accessibleName(), "Time until due");
  EXPECT_EQ(reminder->view->untilStartButton(), nullptr);
}

// The calendar dot takes the event's hex colour, falling back to `Theme::dimmedWhite(0.62)` when
// the colour is absent or is a name such as "orange". The place line appears only when the
// location holds more than a bare link; "Room 4 ..." is shown whole, link included.
TEST(MeetingTakeoverView, DetailsShowWhenCalendarAndPlace) {
  TakeoverScope scope;
  MeetingEvent noColour = takeoverMeeting(60);
  noColour.calendarColorHex.reset();
  MeetingEvent badColour = takeoverMeeting(60);
  badColour.calendarColorHex = "orange";
  MeetingEvent roomAndLink = takeoverMeeting(60);
  roomAndLink.location = "Room 4 https://meet.example.com/x";
  MeetingEvent bareLink = takeoverMeeting(60);
  bareLink.location = "https://meet.example.com/x";
  QColor dimmed = Theme::dimmedWhite(0.62);
  struct Row {
    MeetingEvent event;
    std::string when;
    QColor dot;
    std::string place;
  };
  // The meeting starts 60 s after the scope's clock; its when line reads 8:01 to 8:31, and the
  // reminder's reads as a due time.
  const Row rows[] = {
      {takeoverMeeting(60), "8:01 to 8:31 AM", QColor("#FF5A36"), "(none)"},
      {noColour, "8:01 to 8:31 AM", dimmed, "(none)"},
      {badColour, "8:01 to 8:31 AM", dimmed, "(none)"},
      {roomAndLink, "8:01 to 8:31 AM", QColor("#FF5A36"), "Room 4 https://meet.example.com/x"},
      {bareLink, "8:01 to 8:31 AM", QColor("#FF5A36"), "(none)"},
      {takeoverReminder(), "Due 8:00 AM", QColor("#FF5A36"), "(none)"},
  };
  for (const Row& row : rows) {
    auto shown = show(scope.context(), row.event);
    EXPECT_EQ(text(shown->view->whenLine()), row.when);
    EXPECT_EQ(text(shown->view->calendarName()), "Work");
    EXPECT_EQ(shown->view->calendarRow()->accessibleName(), "Calendar: Work");
    EXPECT_EQ(shown->view->calendarDotColor(), row.dot);
    EXPECT_EQ(text(shown->view->placeLine()), row.place);
  }
  // With increased contrast the colourless dot becomes plain white instead of the dimmed white.
  scope.preferences().set({.reduceMotion = true, .increaseContrast = true});
  auto shown = show(scope.context(), noColour);
  EXPECT_EQ(shown->view->calendarDotColor(), QColor(Qt::white));
}

// Checks the accessibility tree: the calendar row is one leaf whose name is the whole sentence.
// Neither the calendar row nor the companion line is read again through its separate text pieces.
TEST(MeetingTakeoverView, CalendarAndCompanionLinesAreEachReadOnce) {
  TakeoverScope scope;
  MeetingEvent design = takeoverMeeting(60, "Microsoft Teams", "Design review");
  // One companion meeting is passed, so the companion box and its join button are part of the
  // spoken tree.
  auto shown = show(scope.context(), takeoverMeeting(60), {}, {{design, true}});
  QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(shown->view->calendarRow());
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->text(QAccessible::Name), "Calendar: Work");
  EXPECT_EQ(calendar->childCount(), 0);
  QStringList names = spokenNames(*shown->view);
  // Each line once, as its whole sentence; the texts it is drawn from are not read again.
  for (const char* line : {"Calendar: Work", "Also at 8:01 AM: Design review"})
    EXPECT_EQ(names.count(QString::fromUtf8(line)), 1) << line << " in " << names.join(" | ").toStdString();
  for (const char* part : {"Work", "Also at 8:01 AM:", "Design review"})
    EXPECT_FALSE(names.contains(QString::fromUtf8(part))) << part << " in " << names.join(" | ").toStdString();
  // The buttons are still there to be found, the companion's among them.
  EXPECT_TRUE(names.contains("Join Design review with Microsoft Teams"));
  EXPECT_TRUE(names.contains("Dismiss"));
}

// Covers three companions. The Teams one has its own URL. "coffee" has no link and an empty title,
// so it shows "Untitled meeting" with no join button. "Standup" has a plain link, so its button
// reads "Join" and is spoken "Join Standup".
TEST(MeetingTakeoverView, CompanionsListedWithTheirJoinButtons) {
  TakeoverScope scope;
  MeetingEvent design = takeoverMeeting(60, "Microsoft Teams", "Design review");
  design.joinLink->url = *Url::parse("https://teams.example.com/design");
  // 300 s after the clock gives the "Also at 8:05 AM:" time asserted below.
  MeetingEvent coffee = takeoverMeeting(300, std::nullopt, "");
  MeetingEvent plain = takeoverMeeting(60, "Link", "Standup");
  AlertSettings settings;
  for (bool large : {false, true}) {
    settings.largeText = large;
    auto shown = show(scope.context(), takeoverMeeting(60), settings, {{design, true}, {coffee, false}, {plain, true}});
    const auto& rows = shown->view->companionRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(text(rows[0].time), "Also at 8:01 AM:");
    EXPECT_EQ(text(rows[0].name), "Design review");
    EXPECT_EQ(rows[0].row->findChildren<QWidget*>().first()->accessibleName(), "Also at 8:01 AM: Design review");
    ASSERT_NE(rows[0].join, nullptr);
    EXPECT_EQ(rows[0].join->text(), "Join Microsoft Teams");
    EXPECT_EQ(rows[0].join->accessibleName(), "Join Design review with Microsoft Teams");
    EXPECT_EQ(rows[0].join->style(), Style::compact);
    EXPECT_EQ(text(rows[1].name), "Untitled meeting");
    EXPECT_EQ(text(rows[1].time), "Also at 8:05 AM:");
    EXPECT_EQ(rows[1].join, nullptr);
    EXPECT_EQ(rows[2].join->text(), "Join");
    EXPECT_EQ(rows[2].join->accessibleName(), "Join Standup");
    // Large text scales the box width by 1.3: 860 × 1.3 = 1118.
    EXPECT_EQ(shown->view->companionBox()->width(), large ? 1118 : 860);
    // The names start in one column, whatever the width of each row's time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    TakeoverBox* box = shown->view->companionBox();
    QFontMetricsF metrics(rows[0].time->textFont());
    // This precondition makes the alignment check meaningful, because the two time labels really
    // differ in width.
    ASSERT_NE(metrics.horizontalAdvance(rows[0].time->text()), metrics.horizontalAdvance(rows[1].time->text()));
    for (const auto& row : rows)
      EXPECT_EQ(row.name->mapTo(box, QPoint(0, 0)).x(), rows[0].name->mapTo(box, QPoint(0, 0)).x())
          << row.name->text().toStdString();

    // A companion's join answers with the companion's own URL, not the main meeting's.
    rows[0].join->click();
    EXPECT_EQ(shown->answers, std::vector<TakeoverAction>{TakeoverAction::join(design.joinLink->url)});
  }
  // With no companions the view creates no companion box.
  EXPECT_EQ(show(scope.context(), takeoverMeeting(60))->view->companionBox(), nullptr);
}

// Three title lengths: a short one keeps scale 1, a 120-character one shrinks but stays whole, and
// 972 characters shrink and are cut. Every title stays within 1200 px and three lines, and its
// scale stays at or above 0.35.
TEST(MeetingTakeoverView, LongTitleShrinksBeforeItIsCut) {
  TakeoverScope scope;
  std::string longTitle;
  // Six copies of a 54-character phrase give 324 characters; the third row repeats them three
  // times.
  for (int i = 0; i < 6; ++i)
    longTitle += "Quarterly planning with the extended leadership group ";
  struct Row {
    std::string title;
    bool shrinks;
    bool cut;
  };
  for (const Row& row : {Row{"Weekly sync", false, false}, Row{longTitle.substr(0, 120), true, false},
                         Row{longTitle + longTitle + longTitle, true, true}}) {
    auto shown = show(scope.context(), takeoverMeeting(60, "Zoom", row.title));
    WrappedText* title = shown->view->title();
    EXPECT_LE(title->width(), 1200);
    double scale = title->fittedScale(title->width());
    EXPECT_EQ(scale < 1, row.shrinks) << scale;
    EXPECT_GE(scale, 0.35);
    EXPECT_EQ(title->isTruncated(title->width()), row.cut);
    EXPECT_LE(title->lineCount(title->width()), 3);
  }
  AlertSettings large;
  large.largeText = true;
  // A large-text title has design size 88 × 1.3 = 114.4.
  EXPECT_NEAR(Fonts::designSize(show(scope.context(), takeoverMeeting(60), large)->view->title()->textFont()), 88 * 1.3,
              1e-6);
}

// Checks that a three-phrase title shrinks below the countdown's size on every screen to fit whole
// in at most three lines. Only 1024x768 with large text hits the 0.35 floor and is cut.
TEST(MeetingTakeoverView, ALongTitleGoesBelowTheCountdownsSizeToShowWholeInItsThreeLines) {
  TakeoverScope scope;
  const std::string once = "Quarterly planning with the extended leadership group and partners";
  const std::string title = once + " " + once + " " + once;
  struct Row {
    QSize screen;
    bool largeText;
    bool whole;
  };
  // Cut only where even 0.35 of the larger text's size is too wide for the short screen.
  const Row rows[] = {{{1920, 1080}, false, true}, {{1920, 1080}, true, true}, {{1728, 1117}, false, true},
                      {{1728, 1117}, true, true},  {{1366, 768}, false, true}, {{1366, 768}, true, true},
                      {{1024, 768}, false, true},  {{1024, 768}, true, false}};
  // Rows list each width's plain row before its large-text row, so the large row finds the plain
  // size already stored and can check that it is not smaller.
  std::map<int, double> plainSizes;
  for (const Row& row : rows) {
    std::string name = std::to_string(row.screen.width()) + "x" + std::to_string(row.screen.height()) +
                       (row.largeText ? "-large" : "");
    SCOPED_TRACE(name);
    AlertSettings settings;
    settings.largeText = row.largeText;
    auto shown = show(scope.context(), takeoverMeeting(60, "Zoom", title), settings, {}, row.screen);
    // Several passes deliver LayoutRequests posted by earlier relayouts, so sizes have settled
    // before they are read.
    for (int pass = 0; pass < 3; ++pass)
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    MeetingTakeoverView& view = *shown->view;
    WrappedText* shownTitle = view.title();
    int width = shownTitle->width();
    EXPECT_EQ(shownTitle->isTruncated(width), !row.whole);
    if (row.whole) {
      EXPECT_EQ(shownTitle->shownText(width).toStdString(), title);
    } else {
      EXPECT_DOUBLE_EQ(shownTitle->fittedScale(width), 0.35);
    }
    EXPECT_LE(shownTitle->lineCount(width), 3);
    // `inkBands` counts the bands of drawn text in the rendered image, so the painted lines must
    // match `lineCount`.
    EXPECT_EQ(inkBands(rendered(*shownTitle)), shownTitle->lineCount(width));
    EXPECT_GE(shownTitle->fittedScale(width), 0.35);
    // The countdown's size bounds only what the title gives to a short screen's height.
    double size = Fonts::designSize(shownTitle->fittedFont());
    EXPECT_LT(size, Fonts::designSize(view.countdown()->textFont()));
    if (!row.largeText)
      plainSizes[row.screen.width()] = size;
    else
      EXPECT_GE(size, plainSizes[row.screen.width()]);
    QList<PondrelButton*> buttons = view.shownButtons();
    // Appends the running-late button, so `buttons.last()` tests the lowest control as well as the
    // first shown button.
    buttons.append(view.runningLateButton());
    // Every key part must lie wholly inside the view, so no part is pushed off a short screen by
    // the title.
    for (QWidget* part : std::initializer_list<QWidget*>{view.countdown(), view.whenLine(), view.calendarRow(),
                                                         view.keyHint(), buttons[0], buttons.last()})
      EXPECT_TRUE(view.rect().contains(QRect(part->mapTo(&view, QPoint(0, 0)), part->size())));
    // A screenshot per screen and text size is saved as a test artifact.
    EXPECT_TRUE(view.grab().save(artifactPath(QString::fromStdString("takeover-long-title-" + name + ".png"))));
  }
}

// A title of about a megabyte and an equally long calendar name must lay out exactly like a
// 15-phrase (810-character) title. The title keeps its first lines and ends in an ellipsis
// (U+2026), and the calendar name is cut to one line.
TEST(MeetingTakeoverView, AMegabyteTitleShowsItsFirstLinesWithAnEllipsisLikeALongOne) {
  TakeoverScope scope;
  const std::string words = "Quarterly planning with the extended leadership group ";
  std::string huge;
  // Appends 54-character phrases until the string reaches at least 1,000,000 characters.
  while (huge.size() < 1'000'000)
    huge += words;
  std::string longOne;
  for (int i = 0; i < 15; ++i)
    longOne += words;
  for (QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
    for (bool largeText : {false, true}) {
      SCOPED_TRACE(std::to_string(screen.width()) + (largeText ? " large" : ""));
      AlertSettings settings;
      settings.largeText = largeText;
      MeetingEvent event = takeoverMeeting(60, "Zoom", huge);
      event.calendarName = huge;
      auto shown = show(scope.context(), event, settings, {}, screen);
      auto usual = show(scope.context(), takeoverMeeting(60, "Zoom", longOne), settings, {}, screen);
      WrappedText* title = shown->view->title();
      WrappedText* usualTitle = usual->view->title();
      // Equal geometry and shown text mean the huge input changes nothing the user sees compared
      // with an ordinary long title.
      EXPECT_EQ(title->geometry(), usualTitle->geometry());
      EXPECT_EQ(title->shownText(title->width()), usualTitle->shownText(usualTitle->width()));
      EXPECT_TRUE(title->shownText(title->width()).startsWith("Quarterly"));
      EXPECT_TRUE(title->shownText(title->width()).endsWith(QChar(0x2026)));
      EXPECT_TRUE(title->isTruncated(title->width()));
      // A short screen gives the title fewer lines; it keeps as many as a long title there.
      EXPECT_EQ(title->lineCount(title->width()), usualTitle->lineCount(usualTitle->width()));
      EXPECT_EQ(inkBands(rendered(*title)), title->lineCount(title->width()));
      WrappedText* calendar = shown->view->calendarName();
      ASSERT_NE(calendar, nullptr);
      EXPECT_TRUE(calendar->isTruncated(calendar->width()));
      EXPECT_LE(calendar->lineCount(calendar->width()), 1);
      // `buttons()` is compared here, not `shownButtons()`, so the full button set must match as
      // well.
      EXPECT_EQ(described(shown->view->buttons()), described(usual->view->buttons()));
      QString name = QStringLiteral("takeover-megabyte-title-%1x%2%3.png")
                         .arg(screen.width())
                         .arg(screen.height())
                         .arg(largeText ? "-large" : "");
      EXPECT_TRUE(shown->view->grab().save(pondrel::testing::artifactPath(name)));
    }
  }
}

// The in-person location carries a line break; the place line must draw exactly two lines on both
// a small and a large screen.
TEST(MeetingTakeoverView, PlaceKeepsItsLineBreak) {
  TakeoverScope scope;
  AlertSettings settings;
  settings.inPersonLeadSeconds = 900;
  for (QSize screen : {QSize(1024, 768), QSize(1728, 1117)}) {
    auto shown = show(scope.context(), inPersonMeeting(), settings, {}, screen);
    WrappedText* place = shown->view->placeLine();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->lineCount(place->width()), 2);
    EXPECT_EQ(inkBands(rendered(*place)), 2);
  }
}

// Checks that the countdown's width does not change as it ticks. 71 s reads "1:11"; after 13 s it
// reads "0:58", and after 11 s more it reads "0:47". The size hint must not change, and " Starts
// in " must stay put.
TEST(MeetingTakeoverView, CountdownKeepsItsWidthAsItTicks) {
  TakeoverScope scope;
  auto shown = show(scope.context(), takeoverMeeting(71));
  MeetingTakeoverView& view = *shown->view;
  EXPECT_EQ(text(view.countdown()), "Starts in 1:11");
  int width = view.countdown()->sizeHint().width();
  QImage before = rendered(*view.countdown());
  for (double seconds : {13.0, 11.0}) {
    scope.now = scope.now + seconds;
    view.tick();
    EXPECT_EQ(view.countdown()->sizeHint().width(), width) << text(view.countdown());
  }
  EXPECT_EQ(text(view.countdown()), "Starts in 0:47");
  // "Starts in " is drawn at the same place before and after: only the digits' ink changed.
  QImage after = rendered(*view.countdown());
  ASSERT_EQ(before.size(), after.size());
  // Scans columns left to right for the first pixel that changed; `break` leaves the row loop and
  // the outer condition stops the scan.
  int firstDifferentColumn = before.width();
  for (int x = 0; x < before.width() && firstDifferentColumn == before.width(); ++x)
    for (int y = 0; y < before.height(); ++y)
      if (before.pixel(x, y) != after.pixel(x, y)) {
        firstDifferentColumn = x;
        break;
      }
  double words = QFontMetricsF(view.countdown()->fittedFont()).horizontalAdvance("Starts in ");
  // Finds the leftmost column with any ink in the first image; only its left edge is used.
  QRect ink = [&] {
    int left = before.width();
    for (int x = 0; x < before.width() && left == before.width(); ++x)
      for (int y = 0; y < before.height(); ++y)
        if (qAlpha(before.pixel(x, y)) > 0) {
          left = x;
          break;
        }
    return QRect(left, 0, 1, 1);
  }();
  // The first change must fall at or after where "Starts in " ends, measured from the ink's left
  // edge, with 4 px of slack for glyph bearing.
  EXPECT_GE(firstDifferentColumn, ink.left() + static_cast<int>(words) - 4);
}
