/*
 * Exercises ShortcutRow on a settings page shown on the offscreen screen. Clicks on the record and
 * remove buttons and keys pressed on the window drive each row; the test reads back the button
 * text, the ShortcutStore and the fake workspace's beep count. Between the start click and a key
 * that ends it, the store reports recording. An accepted combination is saved as key code,
 * modifier mask and label; Escape cancels; Delete or Backspace removes; refused keys beep while
 * recording goes on. Closing or hiding the row also ends recording.
 */
#include "app/hotkeys/ShortcutRow.h"

#include "app/desktop/WorkspaceActions.h"
#include "app/hotkeys/ShortcutStore.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/FakeWorkspace.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Ctrl+Alt+Super, stored as modifier mask 0x1900.
constexpr Qt::KeyboardModifiers hyper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

/// A settings page with one row per action, shown on the offscreen screen.
struct Page {
  MemoryDefaults defaults;
  ShortcutStore store{defaults};
  testing::FakeWorkspace workspace = testing::FakeWorkspace::openingNothing();
  // Declared after store and workspace, so it and the rows it owns are destroyed before what the
  // rows refer to.
  QWidget window;
  // Owned by window as their parent; kept here only for lookup.
  std::vector<ShortcutRow*> rows;

  Page() {
    auto* layout = new QVBoxLayout(&window);
    // Rows go in enum order because row() indexes this list by the action's underlying value.
    for (ShortcutAction action : {ShortcutAction::joinNext, ShortcutAction::togglePause, ShortcutAction::openPanel,
                                  ShortcutAction::dismissAlert}) {
      rows.push_back(new ShortcutRow(action, store, workspace, &window));
      layout->addWidget(rows.back());
    }
    window.show();
  }
  ShortcutRow& row(ShortcutAction action) { return *rows[static_cast<std::size_t>(action)]; }
  std::string shown(ShortcutAction action) { return row(action).recordButton()->text().toStdString(); }
  // Starts recording with a real click, then checks that the row and the store agree.
  void startRecording(ShortcutAction action) {
    QTest::mouseClick(row(action).recordButton(), Qt::LeftButton);
    ASSERT_TRUE(row(action).isRecording());
    ASSERT_TRUE(store.isRecording());
  }
  /// Keys go to the window, as the user's keys would: the row listens to the whole application.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window, key, modifiers);
  }
};

TEST(ShortcutRow, ShowsTheCombinationTheTooltipAndTheScreenReaderTexts) {
  Page page;
  ShortcutRow& row = page.row(ShortcutAction::joinNext);
  EXPECT_EQ(page.shown(ShortcutAction::joinNext), "Ctrl+Alt+Super+J");
  EXPECT_EQ(row.recordButton()->toolTip(),
            "Click, then press the keys. Press Delete to remove the shortcut, or Esc to cancel.");
  EXPECT_EQ(row.recordButton()->accessibleName(), "Shortcut for Join the next meeting");
  EXPECT_EQ(row.removeButton()->accessibleName(), "Remove the shortcut for Join the next meeting");
  // The remove button shows only while there is a shortcut to remove.
  EXPECT_TRUE(row.removeButton()->isVisible());

  page.startRecording(ShortcutAction::joinNext);
  EXPECT_EQ(page.shown(ShortcutAction::joinNext), "Type a shortcut");
  EXPECT_TRUE(row.recordButton()->accessibleDescription().startsWith("Waiting for keys"));
  // Hidden while recording, and again further down once the shortcut is gone.
  EXPECT_FALSE(row.removeButton()->isVisible());
  // The button again stops without a change.
  QTest::mouseClick(row.recordButton(), Qt::LeftButton);
  EXPECT_FALSE(page.store.isRecording());
  EXPECT_EQ(page.shown(ShortcutAction::joinNext), "Ctrl+Alt+Super+J");

  QTest::mouseClick(row.removeButton(), Qt::LeftButton);
  // Removal clears the store entry, which then reads as empty, and the button shows None.
  EXPECT_EQ(page.shown(ShortcutAction::joinNext), "None");
  EXPECT_FALSE(page.store.shortcut(ShortcutAction::joinNext));
  EXPECT_FALSE(row.removeButton()->isVisible());
}

TEST(ShortcutRow, RecordsCombinationsWithControlOptionOrCommand) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Shortcut recorded;
  };
  // Masks follow the display test: 0x1000 Ctrl, 0x800 Alt, 0x200 Shift, 0x100 Super. So Shift with
  // Meta is 0x300, hyper is 0x1900, and Shift with Ctrl is 0x1200. Escape with a modifier records;
  // only plain Escape cancels.
  const Case cases[] = {
      {Qt::Key_K, hyper, {40, 0x1900, "K"}},
      {Qt::Key_Right, Qt::ShiftModifier | Qt::MetaModifier, {124, 0x300, "→"}},
      {Qt::Key_Escape, Qt::ControlModifier, {53, 0x1000, "Esc"}},
      {Qt::Key_Space, Qt::MetaModifier, {49, 0x100, "Space"}},
      {Qt::Key_F5, Qt::ControlModifier, {96, 0x1000, "F5"}},
      {Qt::Key_Comma, Qt::AltModifier, {43, 0x800, ","}},
      // A shifted symbol is the key it is typed on.
      {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, {18, 0x1200, "1"}},
  };
  for (const Case& c : cases) {
    // A fresh page for each case, so every combination lands on a store still holding the
    // defaults.
    Page page;
    page.startRecording(ShortcutAction::openPanel);
    page.press(c.key, c.modifiers);
    EXPECT_EQ(page.store.shortcut(ShortcutAction::openPanel), c.recorded) << c.recorded.display();
    EXPECT_EQ(page.shown(ShortcutAction::openPanel), c.recorded.display());
    EXPECT_FALSE(page.store.isRecording());
    // An accepted key ends recording without a beep.
    EXPECT_EQ(page.workspace.beeps, 0);
  }
}

TEST(ShortcutRow, EscapeCancelsAndDeleteRemoves) {
  // Backspace and Delete each remove; plain Escape only cancels.
  for (Qt::Key remove : {Qt::Key_Backspace, Qt::Key_Delete}) {
    Page page;
    page.startRecording(ShortcutAction::joinNext);
    page.press(Qt::Key_Escape);
    EXPECT_FALSE(page.store.isRecording());
    EXPECT_EQ(page.shown(ShortcutAction::joinNext), "Ctrl+Alt+Super+J");
    int writes = page.defaults.writeCount();
    // Cancelling writes nothing to the defaults.
    EXPECT_EQ(writes, 0);

    page.startRecording(ShortcutAction::joinNext);
    page.press(remove);
    EXPECT_FALSE(page.store.isRecording());
    EXPECT_FALSE(page.store.shortcut(ShortcutAction::joinNext));
    EXPECT_EQ(page.shown(ShortcutAction::joinNext), "None");
    EXPECT_EQ(page.workspace.beeps, 0);
  }
}

TEST(ShortcutRow, RefusedKeysBeepAndRecordingGoesOn) {
  Page page;
  page.startRecording(ShortcutAction::dismissAlert);
  // Each of these beeps and keeps recording. A letter needs a modifier other than Shift, and
  // Escape with Shift is refused though Ctrl+Esc records.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> refused[] = {
      {Qt::Key_Backspace, Qt::AltModifier | Qt::MetaModifier},  // no label
      {Qt::Key_Delete, Qt::ControlModifier},                    // no label
      {Qt::Key_A, Qt::ShiftModifier},                           // shift is not enough
      {Qt::Key_A, Qt::NoModifier},
      {Qt::Key_Home, Qt::ControlModifier},  // outside the keys a hot key can use
      {Qt::Key_Escape, Qt::ShiftModifier},
  };
  int beeps = 0;
  for (const auto& [key, modifiers] : refused) {
    page.press(key, modifiers);
    // The beep count rises by exactly one per refused key.
    EXPECT_EQ(page.workspace.beeps, ++beeps) << key;
    EXPECT_TRUE(page.store.isRecording());
  }
  // Modifiers on their own are the way to a combination, not a refused key.
  page.press(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(page.workspace.beeps, beeps);
  EXPECT_EQ(page.shown(ShortcutAction::dismissAlert), "Type a shortcut");
  // dismissAlert keeps its default, so neither refused keys nor a lone modifier save anything.
  EXPECT_EQ(page.store.shortcut(ShortcutAction::dismissAlert), (Shortcut{2, 0x1900, "D"}));
}

TEST(ShortcutRow, RecordingAnotherActionsCombinationTakesItAway) {
  Page page;
  page.startRecording(ShortcutAction::joinNext);
  // Ctrl+Alt+Super+P is togglePause's default, so joinNext takes it away.
  page.press(Qt::Key_P, hyper);
  EXPECT_EQ(page.shown(ShortcutAction::joinNext), "Ctrl+Alt+Super+P");
  EXPECT_EQ(page.shown(ShortcutAction::togglePause), "None");
  EXPECT_FALSE(page.row(ShortcutAction::togglePause).removeButton()->isVisible());
  // Both changes go out in a single save.
  EXPECT_EQ(page.defaults.writeCount(), 1);
}

TEST(ShortcutRow, ClosingTheWindowStopsRecording) {
  Page page;
  page.startRecording(ShortcutAction::togglePause);
  page.window.close();
  EXPECT_FALSE(page.row(ShortcutAction::togglePause).isRecording());
  EXPECT_FALSE(page.store.isRecording());
  // Keys no longer reach the row.
  QWidget other;
  other.show();
  // The key goes to a window outside the page. Had recording gone on, K would have replaced
  // togglePause's default P.
  QTest::keyClick(&other, Qt::Key_K, hyper);
  EXPECT_EQ(page.store.shortcut(ShortcutAction::togglePause), (Shortcut{35, 0x1900, "P"}));
}

TEST(ShortcutRow, AnotherTabHidingTheRowStopsRecording) {
  Page page;
  page.startRecording(ShortcutAction::openPanel);
  // Hiding the row, as another tab would, ends recording while the window stays open.
  page.row(ShortcutAction::openPanel).hide();
  EXPECT_FALSE(page.store.isRecording());
}

}  // namespace
}  // namespace pondrel
