/*
 * Drives the real hot-key path in a live X session. Each test builds a HotKeys bundle whose
 * GlobalShortcuts grabs the store's combinations on the root window, types keys with xdotool, and
 * counts the actions reported through onAction. Grabs land on a later event-loop turn, so tests
 * wait on grabbed() before typing. settle() types the Dismiss combination as a marker, so
 * everything typed before it has been handled. Later tests check that recording releases every
 * grab, that a combination another client holds is skipped, that a popup's keyboard grab doesn't
 * silence the hot keys, and that keys reaching the application's own windows run the matching
 * action.
 */
#include "app/hotkeys/GlobalShortcuts.h"

#include "app/desktop/WorkspaceActions.h"
#include "app/hotkeys/ShortcutRow.h"
#include "app/hotkeys/ShortcutStore.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/x11/KeyGrabs.h"

#include "support/app/EventWaiting.h"
#include "support/app/FakeWorkspace.h"
#include "support/app/Session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace pondrel {
namespace {

using pondrel::testing::processEventsUntil;

/// Types keys into the session's X server as a user would.
void type(const char* keys) {
  // xdotool sends the keys through the X server, so they reach the grabs just as a user's keys
  // would. The key string is attached to the failure message.
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}), 0)
      << keys;
}

// Members are built in declaration order, and this order is needed: the store reads from defaults
// and GlobalShortcuts listens to the store. Destruction runs the other way, so the shortcuts go
// before the store they use.
struct HotKeys {
  MemoryDefaults defaults;
  ShortcutStore store{defaults};
  GlobalShortcuts shortcuts{store};
  // Every reported action in arrival order, so tests can check sequence as well as counts.
  std::vector<ShortcutAction> fired;

  HotKeys() {
    // The lambda captures this, so a HotKeys must stay where it was constructed.
    shortcuts.onAction = [this](ShortcutAction action) { fired.push_back(action); };
  }
  long count(ShortcutAction action) const { return std::count(fired.begin(), fired.end(), action); }
  /// Presses Ctrl+Alt+Super+D and waits for it: the server delivers a client's keys in order,
  /// so every key typed before has arrived by then.
  bool settle() {
    // Counts the Dismiss presses already seen, so a second settle still waits for a new one.
    long before = count(ShortcutAction::dismissAlert);
    type("ctrl+alt+super+d");
    // Returns false if the marker never arrives. It needs the Dismiss combination grabbed, so it
    // cannot settle while a row records.
    return processEventsUntil([&] { return count(ShortcutAction::dismissAlert) > before; });
  }
  bool grabbedAll(std::size_t n) {
    // Waits for exactly n grabs: 4 for all defaults, 3 when another client holds one, 0 while
    // recording.
    return processEventsUntil([&] { return shortcuts.grabbed().size() == n; });
  }
};

TEST(GlobalShortcutsInSession, AHotKeyFiresItsActionOnceAlsoWithNumLockOn) {
  PONDREL_REQUIRE_SESSION();
  HotKeys keys;
  // All four defaults must be grabbed before typing, or the first key could be missed.
  ASSERT_TRUE(keys.grabbedAll(4));

  type("ctrl+alt+super+j");
  ASSERT_TRUE(keys.settle());
  EXPECT_EQ(keys.count(ShortcutAction::joinNext), 1);

  // Toggling Num Lock tries the other lock state (Xvfb starts with it on).
  type("Num_Lock");
  type("ctrl+alt+super+j");
  ASSERT_TRUE(keys.settle());
  // Toggles Num Lock back so later tests start in the server's initial lock state.
  type("Num_Lock");
  EXPECT_EQ(keys.count(ShortcutAction::joinNext), 2);

  // Ctrl+Alt+Super+J must fire joinNext alone, never the pause action.
  EXPECT_EQ(keys.count(ShortcutAction::togglePause), 0);
}

TEST(GlobalShortcutsInSession, NothingFiresWhileARowRecords) {
  PONDREL_REQUIRE_SESSION();
  HotKeys keys;
  testing::FakeWorkspace workspace = testing::FakeWorkspace::openingNothing();
  ShortcutRow row(ShortcutAction::togglePause, keys.store, workspace);
  ASSERT_TRUE(keys.grabbedAll(4));

  // Starting to record releases every grab.
  row.recordButton()->click();
  ASSERT_TRUE(keys.store.isRecording());
  ASSERT_TRUE(keys.grabbedAll(0));
  // With nothing grabbed, this J press has nowhere to go. The final check proves it is not
  // delivered late once the grabs return.
  type("ctrl+alt+super+j");

  // A second click stops recording without storing anything, and all four grabs come back.
  row.recordButton()->click();
  ASSERT_FALSE(keys.store.isRecording());
  ASSERT_TRUE(keys.grabbedAll(4));
  ASSERT_TRUE(keys.settle());
  EXPECT_EQ(keys.count(ShortcutAction::joinNext), 0);
}

TEST(GlobalShortcutsInSession, ClosingTheWindowWhileRecordingBringsTheHotKeysBack) {
  PONDREL_REQUIRE_SESSION();
  HotKeys keys;
  testing::FakeWorkspace workspace = testing::FakeWorkspace::openingNothing();
  QWidget window;
  // Parented to window, which deletes it.
  auto* row = new ShortcutRow(ShortcutAction::openPanel, keys.store, workspace, &window);
  window.show();
  row->recordButton()->click();
  ASSERT_TRUE(keys.grabbedAll(0));
  // Closing the window must end recording by itself, with no second click, and bring the grabs
  // back.
  window.close();
  EXPECT_FALSE(keys.store.isRecording());
  ASSERT_TRUE(keys.grabbedAll(4));
  type("ctrl+alt+super+j");
  ASSERT_TRUE(keys.settle());
  EXPECT_EQ(keys.count(ShortcutAction::joinNext), 1);
}

TEST(GlobalShortcutsInSession, ACombinationAnotherClientHoldsIsSkipped) {
  PONDREL_REQUIRE_SESSION();
  // Another application holds Ctrl+Alt+Super+P first.
  KeyGrabs other;
  ASSERT_TRUE(other.isConnected());
  // grab() reports one success flag per combination.
  ASSERT_EQ(other.grab({{'p', KeyGrabs::control | KeyGrabs::mod1 | KeyGrabs::mod4}}), std::vector<bool>{true});
  int otherPresses = 0;
  QObject::connect(&other, &KeyGrabs::pressed, [&](int) { ++otherPresses; });

  HotKeys keys;
  // Only three defaults can be grabbed; togglePause, whose combination is P, is the one left out.
  ASSERT_TRUE(keys.grabbedAll(3));
  EXPECT_EQ(std::count(keys.shortcuts.grabbed().begin(), keys.shortcuts.grabbed().end(), ShortcutAction::togglePause),
            0);
  for (const char* combination : {"ctrl+alt+super+j", "ctrl+alt+super+p", "ctrl+alt+super+a"})
    type(combination);
  ASSERT_TRUE(keys.settle());
  // J and A fire, P goes to the other client, and the settle marker D ends the list, in typing
  // order.
  EXPECT_EQ(keys.fired, (std::vector<ShortcutAction>{ShortcutAction::joinNext, ShortcutAction::openPanel,
                                                     ShortcutAction::dismissAlert}));
  // The P press reached the client that holds it, exactly once.
  EXPECT_TRUE(processEventsUntil([&] { return otherPresses == 1; }));
}

TEST(GlobalShortcutsInSession, ChangedCombinationsAreGrabbedOnTheNextTurn) {
  PONDREL_REQUIRE_SESSION();
  HotKeys keys;
  ASSERT_TRUE(keys.grabbedAll(4));
  // Moves joinNext from J to Ctrl+F5, so J must be released and F5 grabbed in its place.
  keys.store.set(Shortcut{96, Shortcut::controlKey, "F5"}, ShortcutAction::joinNext);
  // The new grabs come on the next turn of the event loop.
  QCoreApplication::processEvents();
  // Still four grabs after one turn: the changed combination is replaced, not added.
  ASSERT_EQ(keys.shortcuts.grabbed().size(), 4u);
  type("ctrl+alt+super+j");
  type("ctrl+F5");
  ASSERT_TRUE(keys.settle());
  // The single firing comes from Ctrl+F5; the old J press no longer counts.
  EXPECT_EQ(keys.count(ShortcutAction::joinNext), 1);
}

TEST(GlobalShortcutsInSession, AHotKeyWorksWhileOurPopupHoldsTheKeyboard) {
  PONDREL_REQUIRE_SESSION();
  HotKeys keys;
  ASSERT_TRUE(keys.grabbedAll(4));
  // A popup, as the panel is, takes the whole keyboard: the root-window grabs stay silent.
  QWidget popup(nullptr, Qt::Popup);
  popup.resize(240, 120);
  popup.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  // Waits until Qt registers it as the active popup, which is when its keyboard grab is in force.
  ASSERT_TRUE(processEventsUntil([&] { return QApplication::activePopupWidget() == &popup; }));

  type("ctrl+alt+super+p");
  ASSERT_TRUE(keys.settle());
  // The action still fires once, so it must arrive through the keys Qt hands to the popup, the
  // path the last test checks directly.
  EXPECT_EQ(keys.count(ShortcutAction::togglePause), 1);
  // Handling the hot key must not close the popup.
  EXPECT_TRUE(popup.isVisible());
}

/// Counts the key presses that get through to it.
class KeyTarget final : public QWidget {
public:
  // Stays 0 when a key is taken before the widget sees it.
  int presses = 0;

protected:
  void keyPressEvent(QKeyEvent*) override { ++presses; }
};

TEST(GlobalShortcutsInSession, KeysThatReachOurWindowsRunTheMatchingAction) {
  PONDREL_REQUIRE_SESSION();
  // Ctrl+Alt+Super, the modifiers of every default combination.
  constexpr Qt::KeyboardModifiers hyper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Zero leaves only the Qt key to match on.
    quint32 nativeKeysym;
    bool repeat;
    std::optional<ShortcutAction> fired;
    // Whether the ShortcutOverride ends up accepted and the press is kept from the widget.
    bool taken;
  };
  const Case cases[] = {
      {"by its key symbol", Qt::Key_P, hyper, 'p', false, ShortcutAction::togglePause, true},
      {"by the Qt key alone", Qt::Key_J, hyper, 0, false, ShortcutAction::joinNext, true},
      {"a keypad flag is no modifier", Qt::Key_A, hyper | Qt::KeypadModifier, 'a', false, ShortcutAction::openPanel,
       true},
      {"Shift as well", Qt::Key_P, hyper | Qt::ShiftModifier, 'P', false, std::nullopt, false},
      {"without Super", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, 'p', false, std::nullopt, false},
      {"another key", Qt::Key_K, hyper, 'k', false, std::nullopt, false},
      {"a held key repeating", Qt::Key_P, hyper, 'p', true, std::nullopt, true},
  };
  // Each case gets fresh HotKeys so fired holds only that case's action. A repeating key is taken
  // but fires nothing, so holding a combination runs its action once.
  for (const Case& c : cases) {
    HotKeys keys;
    KeyTarget target;
    // Qt sends ShortcutOverride before a key press so a handler can claim the key. The event is
    // built accepted, so it is ignored first, and only a claim accepts it again.
    QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers, 0, c.nativeKeysym, 0, QString(), c.repeat);
    override.ignore();
    QApplication::sendEvent(&target, &override);
    EXPECT_EQ(override.isAccepted(), c.taken) << c.what;
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, 0, c.nativeKeysym, 0, QString(), c.repeat);
    QApplication::sendEvent(&target, &press);
    // Lets an action posted by the press run before fired is checked.
    QCoreApplication::processEvents();
    // A taken key never reaches keyPressEvent; any other key arrives exactly once.
    EXPECT_EQ(target.presses, c.taken ? 0 : 1) << c.what;
    std::vector<ShortcutAction> expected;
    if (c.fired)
      expected.push_back(*c.fired);
    EXPECT_EQ(keys.fired, expected) << c.what;
  }

  // While a row records, the keys are the row's.
  HotKeys keys;
  KeyTarget target;
  // Setting recording on the store alone, with no row, is enough to stop matching.
  keys.store.setRecording(true);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_P, hyper, 0, 'p', 0);
  QApplication::sendEvent(&target, &press);
  QCoreApplication::processEvents();
  // The press passes through untaken, where a recording row would receive it.
  EXPECT_EQ(target.presses, 1);
  EXPECT_TRUE(keys.fired.empty());
}

}  // namespace
}  // namespace pondrel
