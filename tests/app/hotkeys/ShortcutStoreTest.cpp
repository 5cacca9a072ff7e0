/*
 * Checks ShortcutStore against an in-memory defaults backend: the combinations it starts with, how
 * it parses the JSON saved under its storage key, and when it writes and signals. Readable stored
 * data replaces the four defaults outright, while anything invalid in it falls back to all four.
 * Setting a combination that another action holds moves it in one save. The closing tests check
 * the Shortcut display, the Qt-to-mask mapping and the action names used as JSON keys.
 */
#include "app/hotkeys/ShortcutStore.h"

#include "app/hotkeys/ShortcutActionText.h"
#include "platform/system/MemoryDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Ctrl+Alt+Super as a modifier mask; the display test at the end shows each bit.
constexpr std::uint32_t hyper = 0x1900;

// Reduces a store to one display string per action, an easy map to compare.
std::map<ShortcutAction, std::string> shown(const ShortcutStore& store) {
  std::map<ShortcutAction, std::string> texts;
  for (const auto& [action, shortcut] : store.shortcuts())
    texts[action] = shortcut.display();
  return texts;
}

TEST(ShortcutStore, WithoutStoredDataHoldsTheFourDefaults) {
  MemoryDefaults defaults;
  ShortcutStore store(defaults);
  EXPECT_EQ(shown(store), (std::map<ShortcutAction, std::string>{{ShortcutAction::joinNext, "Ctrl+Alt+Super+J"},
                                                                 {ShortcutAction::togglePause, "Ctrl+Alt+Super+P"},
                                                                 {ShortcutAction::openPanel, "Ctrl+Alt+Super+A"},
                                                                 {ShortcutAction::dismissAlert, "Ctrl+Alt+Super+D"}}));
  EXPECT_EQ(store.shortcut(ShortcutAction::joinNext), (Shortcut{38, hyper, "J"}));
  EXPECT_EQ(store.shortcut(ShortcutAction::togglePause), (Shortcut{35, hyper, "P"}));
  EXPECT_EQ(store.shortcut(ShortcutAction::openPanel), (Shortcut{0, hyper, "A"}));
  EXPECT_EQ(store.shortcut(ShortcutAction::dismissAlert), (Shortcut{2, hyper, "D"}));
  EXPECT_FALSE(store.isRecording());
  // Reading the defaults writes nothing back.
  EXPECT_EQ(defaults.writeCount(), 0);
}

TEST(ShortcutStore, ReadsTheStoredCombinations) {
  struct Case {
    const char* name;
    const char* stored;
    std::map<ShortcutAction, std::string> expected;
  };
  const std::map<ShortcutAction, std::string> defaults = {{ShortcutAction::joinNext, "Ctrl+Alt+Super+J"},
                                                          {ShortcutAction::togglePause, "Ctrl+Alt+Super+P"},
                                                          {ShortcutAction::openPanel, "Ctrl+Alt+Super+A"},
                                                          {ShortcutAction::dismissAlert, "Ctrl+Alt+Super+D"}};
  // Valid data replaces the defaults outright: one entry leaves one action, and {} leaves none. An
  // unknown action name is dropped only if its entry is itself well formed. A missing label, a
  // text key code, a negative mask, non-JSON or a non-object makes the store use all defaults.
  // 4352 is 0x1100, Ctrl+Super; 512 is 0x200, Shift.
  const Case cases[] = {
      {"only joinNext",
       R"({"joinNext":{"keyCode":40,"modifiers":4352,"keyLabel":"K"}})",
       {{ShortcutAction::joinNext, "Ctrl+Super+K"}}},
      {"empty object", "{}", {}},
      {"entry without keyLabel",
       R"({"joinNext":{"keyCode":40,"modifiers":4352,"keyLabel":"K"},"openPanel":{"keyCode":0,"modifiers":4352}})",
       defaults},
      {"unknown key dropped",
       R"({"reboot":{"keyCode":1,"modifiers":256,"keyLabel":"S"},"dismissAlert":{"keyCode":2,"modifiers":512,"keyLabel":"D"}})",
       {{ShortcutAction::dismissAlert, "Shift+D"}}},
      {"malformed entry under an unknown key",
       R"({"reboot":{"keyCode":1},"openPanel":{"keyCode":0,"modifiers":256,"keyLabel":"A"}})", defaults},
      {"text key code", R"({"joinNext":{"keyCode":"40","modifiers":4352,"keyLabel":"K"}})", defaults},
      {"negative mask", R"({"joinNext":{"keyCode":40,"modifiers":-1,"keyLabel":"K"}})", defaults},
      {"not JSON", "keyboard", defaults},
      {"an array", "[]", defaults},
  };
  for (const Case& c : cases) {
    MemoryDefaults memory;
    // Written before the store is built, since the store reads its data on construction.
    memory.setText(ShortcutStore::storageKey, c.stored);
    ShortcutStore store(memory);
    EXPECT_EQ(shown(store), c.expected) << c.name;
  }
}

TEST(ShortcutStore, TakesTheCombinationFromTheOtherActionInOneSave) {
  MemoryDefaults defaults;
  ShortcutStore store(defaults);
  QSignalSpy changes(&store, &ShortcutStore::shortcutsChanged);
  // Another label for the same key and modifiers is still the same combination.
  store.set(Shortcut{35, hyper, "p"}, ShortcutAction::joinNext);
  EXPECT_EQ(defaults.writeCount(), 1);
  // One write and one signal cover both the move and the removal.
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(store.shortcut(ShortcutAction::joinNext), (Shortcut{35, hyper, "p"}));
  EXPECT_FALSE(store.shortcut(ShortcutAction::togglePause));

  // What was saved reads back the same, keyed by the actions' stored texts.
  QJsonObject saved = QJsonDocument::fromJson(QByteArray::fromStdString(*defaults.text("keyboardShortcuts"))).object();
  // QJsonObject lists keys sorted. togglePause is absent rather than null because it has no
  // combination.
  EXPECT_EQ(saved.keys(), (QStringList{"dismissAlert", "joinNext", "openPanel"}));
  EXPECT_EQ(saved.value("joinNext").toObject(),
            (QJsonObject{{"keyCode", 35}, {"modifiers", 0x1900}, {"keyLabel", "p"}}));
  ShortcutStore reread(defaults);
  EXPECT_EQ(reread.shortcuts(), store.shortcuts());
}

TEST(ShortcutStore, RemovingAndReplacingSaveEveryTime) {
  MemoryDefaults defaults;
  ShortcutStore store(defaults);
  store.set(std::nullopt, ShortcutAction::openPanel);
  EXPECT_FALSE(store.shortcut(ShortcutAction::openPanel));
  store.setShortcuts({});
  // Each of the two calls saves.
  EXPECT_EQ(defaults.writeCount(), 2);
  EXPECT_EQ(defaults.text("keyboardShortcuts"), "{}");
  ShortcutStore reread(defaults);
  // An empty saved object reads back as no shortcuts, not as the defaults.
  EXPECT_TRUE(reread.shortcuts().empty());
}

TEST(ShortcutStore, RecordingIsAnnouncedButNeverStored) {
  MemoryDefaults defaults;
  ShortcutStore store(defaults);
  QSignalSpy spy(&store, &ShortcutStore::recordingChanged);
  store.setRecording(true);
  store.setRecording(true);
  store.setRecording(false);
  // The repeated true doesn't signal again: one signal for on, one for off.
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(defaults.writeCount(), 0);
}

TEST(Shortcut, DisplaysModifiersInFixedOrderAndMapsQtFlags) {
  // Modifiers print as Ctrl, Alt, Shift, Super whatever the bits; 0x1b00 is
  // 0x1000+0x800+0x200+0x100.
  EXPECT_EQ((Shortcut{124, 0x300, "→"}.display()), "Shift+Super+→");
  EXPECT_EQ((Shortcut{53, 0x1000, "Esc"}.display()), "Ctrl+Esc");
  EXPECT_EQ((Shortcut{1, 0x1b00, "S"}.display()), "Ctrl+Alt+Shift+Super+S");
  // The keypad flag adds nothing to the mask.
  EXPECT_EQ(Shortcut::carbonModifiers(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier),
            0x1900u);
  EXPECT_EQ(Shortcut::carbonModifiers(Qt::ShiftModifier), 0x200u);
}

TEST(ShortcutAction, StoredTextsAndLabels) {
  EXPECT_EQ(storedText(ShortcutAction::togglePause), "togglePause");
  EXPECT_EQ(shortcutActionFromText("dismissAlert"), ShortcutAction::dismissAlert);
  // Names match case-sensitively, so the capitalised form is unknown.
  EXPECT_FALSE(shortcutActionFromText("JoinNext"));
  EXPECT_EQ(label(ShortcutAction::joinNext), "Join the next meeting");
  EXPECT_EQ(label(ShortcutAction::openPanel), "Open the panel");
}

}  // namespace
}  // namespace pondrel
