/*
 * Drives TakeoverController through a Harness that owns a test screen list, fake sounds and a spy
 * announcer and records every answered action. Keys arrive two ways: as the window system hands
 * them to the focused widget, and as native events carrying key codes and server times sent to the
 * window handle, which the held-key test needs. The tests cover Return, Enter and Esc, held and
 * repeated keys, one show replacing another, the no-screen path, sound and fade, window flags and
 * title length, and screen choice, whose three-screen cases rerun in an isolated process.
 */
#include "app/takeover/TakeoverController.h"

#include "app/takeover/AttentionTakeoverView.h"
#include "app/takeover/MeetingTakeoverView.h"
#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverWindow.h"
#include "app/theme/TextBounds.h"
#include "core/links/InPerson.h"

#include "support/app/EventWaiting.h"
#include "support/app/FakeSounds.h"
#include "support/app/IsolatedRun.h"
#include "support/app/SpyAnnouncer.h"
#include "support/app/TakeoverSamples.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using pondrel::testing::FakeSounds;
using Kind = AttentionAlert::Kind;

namespace {

using pondrel::testing::processEventsUntil;
bool waitFor(const std::function<bool()>& done) { return processEventsUntil(done); }

/// A controller on a screen list of the test's, with its sounds and announcements kept.
struct Harness {
  TakeoverScope scope;
  FakeSounds sounds;
  SpyAnnouncer announcer;
  ListedScreens screens;
  // Declared after the four members it gets pointers to, so they are built before it and destroyed
  // after it; moving this line up would hand the controller unconstructed objects.
  TakeoverController controller{scope.contextSource(), &screens, &sounds, &announcer};
  // Every action any show of this harness answers with, in order; tests compare it with a
  // one-element vector to prove an answer came exactly once.
  std::vector<TakeoverAction> answers;

  TakeoverPresenting::OnAction recorder() {
    return [this](const TakeoverAction& action) { answers.push_back(action); };
  }
  void showMeeting(const MeetingEvent& event, AlertSettings settings = {}) {
    controller.showMeeting(event, {}, settings, recorder());
  }
  void showAttention(const AttentionAlert& alert, AlertSettings settings = {}) {
    controller.showAttention(alert, 0, settings, recorder());
  }
  // value(0, nullptr) gives null instead of indexing an empty list, so tests may call it after the
  // takeover is gone.
  TakeoverWindow* window() const { return controller.windows().value(0, nullptr); }
  /// Lets the windows come up and the Return button take focus.
  void settle() {
    if (TakeoverWindow* shown = window()) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
    }
    QCoreApplication::processEvents();
  }
};

/// A key as the window system delivers it: to the focused widget, else to the window.
void press(QWidget* window, int key, bool autoRepeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // ASSERT_NE inside a void helper ends only this helper, not the calling test, when the window is
  // null.
  ASSERT_NE(window, nullptr);
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(target, &event);
}

/// A key as the X server sends it: to the native window, with its key code and server time.
void sendFromServer(QWidget* window, QEvent::Type type, int key, std::uint8_t code, ulong time) {
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->windowHandle(), nullptr);
  // Carries the native scan code with zero native virtual key and modifiers; the timestamp set
  // next lets the controller compare, in server time, when each press and release happened.
  QKeyEvent event(type, key, Qt::NoModifier, code, 0, 0);
  event.setTimestamp(time);
  QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// First PondrelButton whose text equals title, or nullptr; tests find buttons by their visible
// label, so relabelling one breaks them.
PondrelButton* button(QWidget* window, const QString& title) {
  for (PondrelButton* candidate : window->findChildren<PondrelButton*>())
    if (candidate->text() == title)
      return candidate;
  return nullptr;
}

struct Case {
  const char* name;
  std::optional<MeetingEvent> meeting;
  std::optional<AttentionAlert> alert;
  TakeoverAction primary;
};

// Shared by both Return tests so the unfocused path and the focused Return button are held to the
// same primary action.
std::vector<Case> primaryCases() {
  Url link = *Url::parse("https://meet.example.com/meet");
  return {
      {"reminder", takeoverReminder("Zoom"), std::nullopt, TakeoverAction::complete()},
      {"meeting with link", takeoverMeeting(60), std::nullopt, TakeoverAction::join(link)},
      {"in person", inPersonMeeting(), std::nullopt,
       TakeoverAction::openMap(*InPerson::mapsURL(inPersonMeeting().location))},
      {"meeting without link or place", takeoverMeeting(60, std::nullopt), std::nullopt, TakeoverAction::dismiss()},
      {"timer", std::nullopt, takeoverAlert(Kind::timer), TakeoverAction::dismiss()},
      {"timer with link", std::nullopt, takeoverAlert(Kind::timer, "claude://t"),
       TakeoverAction::open(Url::parse("claude://t"))},
      {"question without link", std::nullopt, takeoverAlert(Kind::question), TakeoverAction::open(std::nullopt)},
  };
}

void show(Harness& h, const Case& row) {
  if (row.meeting)
    h.showMeeting(*row.meeting);
  else
    h.showAttention(*row.alert);
}

}  // namespace

// Every case runs with both Return and Enter after focus is cleared so focusedButtons is 0; Enter
// carries the keypad modifier and Return a Shift, so a modifier must not block the primary action,
// and one answer, no showing and no windows are expected after.
TEST(TakeoverController, ReturnWithoutAFocusedButtonAnswersThePrimaryAction) {
  for (const Case& row : primaryCases()) {
    SCOPED_TRACE(row.name);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
      Harness h;
      show(h, row);
      h.settle();
      if (QWidget* focused = h.window()->focusWidget())
        focused->clearFocus();
      ASSERT_EQ(h.controller.focusedButtons(), 0);
      press(h.window(), key, false, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::ShiftModifier);
      EXPECT_EQ(h.answers, std::vector<TakeoverAction>{row.primary});
      EXPECT_FALSE(h.controller.isShowing());
      EXPECT_TRUE(h.controller.windows().isEmpty());
    }
  }
}

TEST(TakeoverController, TheReturnButtonTakesFocusAndAnswersTheSame) {
  for (const Case& row : primaryCases()) {
    SCOPED_TRACE(row.name);
    Harness h;
    show(h, row);
    h.settle();
    // After settle the focused widget must be a PondrelButton marked pressesOnReturn, and Return
    // through it gives the same single answer as the unfocused path.
    auto* focused = qobject_cast<PondrelButton*>(h.window()->focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->pressesOnReturn());
    EXPECT_EQ(h.controller.focusedButtons(), 1);
    press(h.window(), Qt::Key_Return);
    EXPECT_EQ(h.answers, std::vector<TakeoverAction>{row.primary});
  }
}

TEST(TakeoverController, ReturnPressesTheFocusedButton) {
  Harness h;
  h.showMeeting(takeoverMeeting(60));
  h.settle();
  // Found by label; "Snooze 2 min" answers snooze(120), two minutes in seconds, so Return follows
  // the Tab-focused button instead of the primary join.
  PondrelButton* snooze = button(h.window(), "Snooze 2 min");
  ASSERT_NE(snooze, nullptr);
  snooze->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(h.controller.focusedButtons(), 1);
  press(h.window(), Qt::Key_Return);
  EXPECT_EQ(h.answers, std::vector<TakeoverAction>{TakeoverAction::snooze(120)});
}

TEST(TakeoverController, EscDismissesOnceEvenWhileAButtonHasFocus) {
  Harness h;
  h.showMeeting(takeoverMeeting(60));
  h.settle();
  // QPointer turns null once the window is deleted, so the second Esc is sent only while it
  // exists; answers must stay at one either way, and flushing deferred deletions must leave the
  // window gone.
  QPointer<TakeoverWindow> window = h.window();
  ASSERT_NE(window->focusWidget(), nullptr);
  press(window, Qt::Key_Escape);
  EXPECT_EQ(h.answers, std::vector<TakeoverAction>{TakeoverAction::dismiss()});
  EXPECT_FALSE(h.controller.isShowing());
  if (window)
    press(window, Qt::Key_Escape);
  EXPECT_EQ(h.answers.size(), 1u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

// Four Return presses, the first plain and the rest flagged auto-repeat, go to the focused button
// in one pass and to the window in the other; only the first may answer.
TEST(TakeoverController, AHeldKeyAnswersOnce) {
  for (bool buttonFocused : {false, true}) {
    Harness h;
    h.showAttention(takeoverAlert(Kind::question, "claude://s"));
    h.settle();
    QPointer<TakeoverWindow> window = h.window();
    QPointer<QWidget> focused = window->focusWidget();
    if (!buttonFocused && focused)
      focused->clearFocus();
    for (int repeat = 0; repeat < 4; ++repeat) {
      // Chosen afresh each press because the first answer can delete the window, nulling the
      // QPointers and ending the loop.
      QWidget* target = focused && buttonFocused ? focused.data() : window.data();
      if (!target)
        break;
      QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat > 0);
      QApplication::sendEvent(target, &event);
    }
    EXPECT_EQ(h.answers, std::vector<TakeoverAction>{TakeoverAction::open(Url::parse("claude://s"))}) << buttonFocused;
  }
}

// A key already down when a takeover appears must not answer it until released and pressed again.
// A server press at 1000 answers the meeting, whose callback marks the key's code down and shows a
// question at once; fourteen repeats 40 ms apart from 1660 to 2180, with or without a same-time
// release before each, must answer nothing, and a release at 2210 then a press at 3000 answer
// once.
TEST(TakeoverController, AKeyHeldSinceBeforeATakeoverAnswersItOnlyOnceLetGoAndPressedAgain) {
  struct Key {
    int key;
    std::uint8_t code;
  };
  for (Key held : {Key{Qt::Key_Escape, 9}, Key{Qt::Key_Return, 36}}) {
    // A server without detectable auto-repeat sends a release and a press of one time for
    // each repeat; one with it sends presses alone.
    for (bool releasesBetween : {true, false}) {
      SCOPED_TRACE(::testing::Message() << held.key << (releasesBetween ? " with" : " without") << " releases");
      Harness h;
      std::vector<std::uint8_t> down;
      // The controller asks this function which key codes are down; down is filled only inside the
      // meeting's callback.
      h.controller.setKeysDown([&] { return down; });
      // As the coordinator does when a question waits behind the meeting: the meeting's
      // answer shows the question at once, while the key that answered is still down.
      std::vector<TakeoverAction> meetingAnswers;
      h.controller.showMeeting(takeoverMeeting(60), {}, {}, [&](const TakeoverAction& action) {
        meetingAnswers.push_back(action);
        down = {held.code};
        h.showAttention(takeoverAlert(Kind::question));
      });
      h.settle();
      sendFromServer(h.window(), QEvent::KeyPress, held.key, held.code, 1000);
      ASSERT_EQ(meetingAnswers.size(), 1u);
      ASSERT_TRUE(h.controller.content() && h.controller.content()->attention());

      // Until the question's window has the keyboard, no key reaches it; then the held key
      // repeats into it.
      sendFromServer(h.window(), QEvent::KeyPress, Qt::Key_Escape, 9, 1100);
      h.settle();
      for (ulong time = 1660; time < 2200; time += 40) {
        if (releasesBetween)
          sendFromServer(h.window(), QEvent::KeyRelease, held.key, held.code, time);
        sendFromServer(h.window(), QEvent::KeyPress, held.key, held.code, time);
      }
      EXPECT_TRUE(h.answers.empty());
      EXPECT_TRUE(h.controller.isShowing());

      // Let go and pressed again, it is the user's answer to the question.
      sendFromServer(h.window(), QEvent::KeyRelease, held.key, held.code, 2210);
      sendFromServer(h.window(), QEvent::KeyPress, held.key, held.code, 3000);
      EXPECT_EQ(h.answers.size(), 1u);
      EXPECT_FALSE(h.controller.isShowing());
    }
  }
}

TEST(TakeoverController, ANewShowReplacesSilentlyAndCancelsTheEarlierAnnouncement) {
  Harness h;
  std::vector<TakeoverAction> first;
  h.controller.showMeeting(takeoverMeeting(60), {}, {}, [&](const TakeoverAction& a) { first.push_back(a); });
  ASSERT_NE(h.controller.announcementTimer(), nullptr);
  // The announcement waits on a 500 ms timer; after the replacing show only one text is pending,
  // the question's.
  EXPECT_EQ(h.controller.announcementTimer()->interval(), 500);
  QPointer<TakeoverWindow> firstWindow = h.window();
  PondrelButton* firstJoin = button(firstWindow, "Join Zoom");

  h.showAttention(takeoverAlert(Kind::question));
  EXPECT_TRUE(h.controller.isShowing());
  EXPECT_EQ(h.controller.pendingAnnouncement(), "Claude has a question for you. Billing tests cleanup. Open Claude.");
  // A press that reaches the replaced window before it is gone answers nothing.
  if (firstWindow && firstJoin)
    firstJoin->click();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(h.answers.empty());
  EXPECT_TRUE(h.controller.isShowing());

  // Once the timer fires, only the question's text is spoken and the timer is cleared; the two
  // sounds are one per show, since replacing plays again.
  ASSERT_TRUE(waitFor([&] { return !h.announcer.announced.isEmpty(); }));
  EXPECT_EQ(h.controller.announcementTimer(), nullptr);
  EXPECT_EQ(h.announcer.announced, QStringList{"Claude has a question for you. Billing tests cleanup. Open Claude."});
  EXPECT_EQ(h.sounds.played.size(), 2u);
}

// Both dismissByUser and dismiss stop the pending announcement timer, and processing events
// afterwards speaks nothing.
TEST(TakeoverController, AnAnsweredTakeoverIsNotAnnounced) {
  Harness h;
  h.showMeeting(takeoverMeeting(60));
  h.controller.dismissByUser();
  EXPECT_EQ(h.controller.announcementTimer(), nullptr);
  h.showMeeting(takeoverMeeting(60));
  h.controller.dismiss();
  EXPECT_EQ(h.controller.announcementTimer(), nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(h.announcer.announced.isEmpty());
}

// With an empty screen list a show is dropped whole: no answer, content, window, sound or timer.
// onScreenAppeared fires once when screens return and not again when they are set a second time.
TEST(TakeoverController, WithoutAScreenNothingShowsNothingAnswersAndTheNextScreenIsTold) {
  Harness h;
  int appeared = 0;
  h.controller.onScreenAppeared = [&] { ++appeared; };
  h.screens.set({});
  EXPECT_FALSE(h.controller.hasScreen());
  h.controller.showMeeting(takeoverMeeting(60), {}, {},
                           [&](const TakeoverAction& action) { h.answers.push_back(action); });
  EXPECT_TRUE(h.answers.empty());
  EXPECT_FALSE(h.controller.isShowing());
  EXPECT_FALSE(h.controller.content());
  EXPECT_TRUE(h.controller.windows().isEmpty());
  EXPECT_TRUE(h.sounds.played.empty());
  EXPECT_EQ(h.controller.announcementTimer(), nullptr);
  EXPECT_EQ(appeared, 0);
  // A screen comes: whoever showed is told once, even as the screens change again.
  h.screens.set(QGuiApplication::screens());
  EXPECT_TRUE(h.controller.hasScreen());
  EXPECT_EQ(appeared, 1);
  h.screens.set(QGuiApplication::screens());
  EXPECT_EQ(appeared, 1);
  EXPECT_TRUE(h.answers.empty());
  // The next alert is not blocked.
  h.showAttention(takeoverAlert(Kind::question));
  EXPECT_TRUE(h.controller.isShowing());
  EXPECT_EQ(h.controller.windows().size(), 1);
}

// With motion allowed the window starts below full opacity and fades to 1.0, and the sound request
// equals alert(settings); with reduceMotion on and sound off, the next show adds no sound and is
// opaque at once.
TEST(TakeoverController, SoundAndFadeFollowTheSettings) {
  Harness h;
  h.scope.preferences().set({.reduceMotion = false, .increaseContrast = false});
  AlertSettings settings;
  h.showMeeting(takeoverMeeting(60), settings);
  ASSERT_EQ(h.sounds.played.size(), 1u);
  EXPECT_EQ(h.sounds.played[0], AlertSoundPlaying::Request::alert(settings));
  EXPECT_LT(h.window()->windowOpacity(), 1.0);
  ASSERT_TRUE(waitFor([&] { return h.window()->windowOpacity() == 1.0; }));

  h.scope.preferences().set({.reduceMotion = true, .increaseContrast = false});
  settings.soundEnabled = false;
  h.showMeeting(takeoverMeeting(60), settings);
  EXPECT_EQ(h.sounds.played.size(), 1u);
  EXPECT_EQ(h.window()->windowOpacity(), 1.0);
}

// Checks a frameless, stay-on-top, full-screen window on the primary screen whose view fills it
// and which is the key window; a reminder uses the meeting view and a timer alert the attention
// view.
TEST(TakeoverController, WindowsCoverTheScreenFramelessAboveOthers) {
  Harness h;
  h.showMeeting(takeoverReminder());
  ASSERT_EQ(h.controller.windows().size(), 1);
  TakeoverWindow* window = h.window();
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(window->windowTitle(), "Pondrel, reminder due: Pick up prescriptions");
  EXPECT_NE(qobject_cast<MeetingTakeoverView*>(window->view()), nullptr);
  EXPECT_EQ(window->view()->size(), window->size());
  EXPECT_EQ(h.controller.keyWindow(), window);

  h.showAttention(takeoverAlert(Kind::timer));
  EXPECT_NE(qobject_cast<AttentionTakeoverView*>(h.window()->view()), nullptr);
  EXPECT_EQ(h.window()->windowTitle(), "Pondrel, Your timer is up");
}

TEST(TakeoverController, AMegabyteTitleNamesTheWindowByItsStart) {
  Harness h;
  std::string huge;
  while (huge.size() < 1'000'000)
    huge += "Quarterly planning ";
  h.showMeeting(takeoverMeeting(60, "Zoom", huge));
  ASSERT_NE(h.window(), nullptr);
  QString title = h.window()->windowTitle();
  EXPECT_TRUE(title.startsWith("Pondrel, meeting starting: Quarterly planning Quarterly"));
  // The title is cut to at most kCharactersPerLine plus one characters and ends in the U+2026
  // ellipsis.
  EXPECT_TRUE(title.endsWith(QChar(0x2026)));
  EXPECT_LE(title.size(), TextBounds::kCharactersPerLine + 1);
}

// Dismiss, dismissByUser and activatePrimary with nothing shown do nothing; after a dismiss the
// focus count is back to 0 and activatePrimary answers nothing, yet a fresh show answers it even
// before settle.
TEST(TakeoverController, IdleCallsChangeNothing) {
  Harness h;
  h.controller.dismiss();
  h.controller.dismissByUser();
  h.controller.activatePrimary();
  EXPECT_FALSE(h.controller.isShowing());
  EXPECT_TRUE(h.answers.empty());

  h.showMeeting(takeoverMeeting(60));
  h.settle();
  h.controller.dismiss();
  EXPECT_FALSE(h.controller.isShowing());
  EXPECT_EQ(h.controller.focusedButtons(), 0);
  h.controller.activatePrimary();
  EXPECT_TRUE(h.answers.empty());

  h.showMeeting(takeoverMeeting(60));
  h.controller.activatePrimary();
  EXPECT_EQ(h.answers, std::vector<TakeoverAction>{TakeoverAction::join(*Url::parse("https://meet.example.com/meet"))});
}

// Three unfocus reports with no focus leave the count at 0 rather than -3, so one focus report
// makes it 1; handleKey then returns false, leaving Return to the button, and nothing is answered.
TEST(TakeoverController, FocusCountNeverGoesBelowZero) {
  Harness h;
  h.showMeeting(takeoverMeeting(60, std::nullopt));
  for (int i = 0; i < 3; ++i)
    h.window()->buttonFocusChanged(false);
  EXPECT_EQ(h.controller.focusedButtons(), 0);
  h.window()->buttonFocusChanged(true);
  EXPECT_EQ(h.controller.focusedButtons(), 1);
  // With one button reported focused, Return is left to it.
  EXPECT_FALSE(h.controller.handleKey(Qt::Key_Return));
  EXPECT_TRUE(h.answers.empty());
}

// Reruns the ThreeScreens tests in a separate run with three screens; the output must report
// exactly two passed, so the filter has to keep matching both tests.
TEST(TakeoverController, CoversTheChosenOfThreeScreens) {
  auto run = pondrel::testing::runOnThreeScreens("TakeoverController.ThreeScreens*");
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains("[  PASSED  ] 2 tests")) << run.output.toStdString();
}

TEST(TakeoverController, ThreeScreensAllOrThePointers) {
  PONDREL_REQUIRE_ISOLATED();
  QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 3);
  TakeoverScope scope;
  FakeSounds sounds;
  SpyAnnouncer announcer;
  // With no screen list, placement is steered by moving the real cursor with QCursor::setPos and
  // compared against the application's three screens.
  TakeoverController controller(scope.contextSource(), nullptr, &sounds, &announcer);
  AlertSettings settings;
  struct Row {
    TakeoverScreens choice;
    QPoint pointer;
    std::vector<int> covered;
    int key;
  };
  // Per the rows, (2000, 700) lies on screen 1 and (5000, 300) on screen 2; with all chosen every
  // screen is covered and the key window follows the pointer, or screen 0 when the pointer is on
  // none, and main always picks screen 0.
  const Row rows[] = {
      {TakeoverScreens::all, {2000, 700}, {0, 1, 2}, 1},
      {TakeoverScreens::all, {5000, 100}, {0, 1, 2}, 0},  // above the right screen: on none
      {TakeoverScreens::pointer, {2000, 700}, {1}, 1},
      {TakeoverScreens::pointer, {5000, 300}, {2}, 2},
      {TakeoverScreens::pointer, {-50, -50}, {0}, 0},
      {TakeoverScreens::main, {5000, 300}, {0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << toText(row.choice) << " at " << row.pointer.x() << "," << row.pointer.y());
    QCursor::setPos(row.pointer);
    settings.takeoverScreens = row.choice;
    // Each show replaces the previous one; the empty callback leaves answers unchecked here.
    controller.showMeeting(takeoverMeeting(60), {}, settings, {});
    ASSERT_EQ(controller.windows().size(), static_cast<qsizetype>(row.covered.size()));
    for (std::size_t i = 0; i < row.covered.size(); ++i) {
      EXPECT_EQ(controller.windows()[i]->geometry(), screens[row.covered[i]]->geometry());
      EXPECT_EQ(controller.windows()[i]->screen(), screens[row.covered[i]]);
    }
    ASSERT_NE(controller.keyWindow(), nullptr);
    EXPECT_EQ(controller.keyWindow()->screen(), screens[row.key]);
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == controller.keyWindow(); }));
  }
}

// A screen leaving under a live takeover rebuilds its windows instead of showing again: the
// rebuilt window is opaque at once, no sound or announcement repeats and it keeps showing.
TEST(TakeoverController, ThreeScreensRebuiltWhenOneGoes) {
  PONDREL_REQUIRE_ISOLATED();
  QList<QScreen*> all = QGuiApplication::screens();
  ASSERT_EQ(all.size(), 3);
  TakeoverScope scope({.reduceMotion = false, .increaseContrast = false});
  FakeSounds sounds;
  SpyAnnouncer announcer;
  ListedScreens screens;
  TakeoverController controller(scope.contextSource(), &screens, &sounds, &announcer);
  std::vector<TakeoverAction> answers;
  AlertSettings settings;

  settings.takeoverScreens = TakeoverScreens::pointer;
  screens.setPointer({2000, 700});
  controller.showMeeting(takeoverMeeting(60), {}, settings, [&](const TakeoverAction& a) { answers.push_back(a); });
  ASSERT_EQ(controller.windows().size(), 1);
  EXPECT_EQ(controller.windows()[0]->screen(), all[1]);
  // Waits for the first announcement so the count of one after the rebuild proves none was
  // repeated.
  ASSERT_TRUE(waitFor([&] { return announcer.announced.size() == 1; }));

  // The pointer's screen is unplugged: the takeover moves to the first screen at once.
  screens.set({all[0], all[2]});
  ASSERT_TRUE(waitFor([&] { return controller.windows().size() == 1 && controller.windows()[0]->screen() == all[0]; }));
  EXPECT_EQ(controller.windows()[0]->geometry(), all[0]->geometry());
  EXPECT_EQ(controller.windows()[0]->windowOpacity(), 1.0);
  EXPECT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(controller.announcementTimer(), nullptr);
  EXPECT_EQ(announcer.announced.size(), 1);
  EXPECT_TRUE(controller.isShowing());

  // With every screen chosen, the windows follow the list.
  settings.takeoverScreens = TakeoverScreens::all;
  screens.set(all);
  controller.showMeeting(takeoverMeeting(60), {}, settings, [&](const TakeoverAction& a) { answers.push_back(a); });
  ASSERT_EQ(controller.windows().size(), 3);
  screens.set({all[0], all[1]});
  ASSERT_TRUE(waitFor([&] { return controller.windows().size() == 2; }));
  EXPECT_EQ(sounds.played.size(), 2u);
  controller.dismissByUser();
  // Both shows push to answers, yet one dismiss is expected: the first show, replaced, never
  // answers.
  EXPECT_EQ(answers, std::vector<TakeoverAction>{TakeoverAction::dismiss()});
}
