/*
 * Keeps the map from action to combination in memory. The constructor loads it from Defaults as a
 * JSON object text, and the whole map is written back after each change. set builds a new map and
 * hands it to setShortcuts, which saves it before emitting shortcutsChanged, so a listener that
 * reads the store sees what is saved. The recording flag is separate state that is never written
 * to Defaults.
 */
#include "app/hotkeys/ShortcutStore.h"

#include "app/hotkeys/ShortcutActionText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pondrel {

namespace {

// The modifier mask shared by all four standard combinations.
constexpr std::uint32_t controlOptionCommand = Shortcut::controlKey | Shortcut::optionKey | Shortcut::cmdKey;

// All or nothing: a parse error, a non-object or any entry that fails Shortcut::fromJson gives
// nullopt, and the caller then falls back to the standard map.
std::optional<ShortcutStore::Shortcuts> decode(const std::string& text) {
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return std::nullopt;
  ShortcutStore::Shortcuts shortcuts;
  const QJsonObject object = document.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Every entry must decode, also one that is dropped afterwards for naming no action.
    auto shortcut = Shortcut::fromJson(it.value());
    if (!shortcut)
      return std::nullopt;
    if (auto action = shortcutActionFromText(it.key().toStdString()))
      shortcuts[*action] = *shortcut;
  }
  return shortcuts;
}

}  // namespace

const ShortcutStore::Shortcuts& ShortcutStore::standard() {
  // A function-local static, so the map is built once on the first call.
  static const Shortcuts shortcuts = {
      {ShortcutAction::joinNext, {38, controlOptionCommand, "J"}},
      {ShortcutAction::togglePause, {35, controlOptionCommand, "P"}},
      {ShortcutAction::openPanel, {0, controlOptionCommand, "A"}},
      {ShortcutAction::dismissAlert, {2, controlOptionCommand, "D"}},
  };
  return shortcuts;
}

ShortcutStore::ShortcutStore(Defaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults) {
  std::optional<Shortcuts> stored;
  if (auto text = defaults_.text(storageKey))
    stored = decode(*text);
  shortcuts_ = stored ? std::move(*stored) : standard();
}

std::optional<Shortcut> ShortcutStore::shortcut(ShortcutAction action) const {
  auto it = shortcuts_.find(action);
  return it == shortcuts_.end() ? std::nullopt : std::optional<Shortcut>(it->second);
}

void ShortcutStore::setShortcuts(Shortcuts shortcuts) {
  shortcuts_ = std::move(shortcuts);
  save();
  emit shortcutsChanged();
}

void ShortcutStore::set(std::optional<Shortcut> shortcut, ShortcutAction action) {
  // Works on a copy, so the removal from another action and the insertion reach listeners as one
  // change with one save.
  Shortcuts next = shortcuts_;
  if (shortcut) {
    // For example, giving dismissAlert the standard J combination drops it from joinNext, which is
    // left with none.
    std::erase_if(next, [&](const auto& entry) {
      return entry.first != action && entry.second.keyCode == shortcut->keyCode &&
             entry.second.modifiers == shortcut->modifiers;
    });
    next[action] = *shortcut;
  } else {
    // Erasing an action that has no combination changes nothing, yet it still saves and emits.
    next.erase(action);
  }
  setShortcuts(std::move(next));
}

void ShortcutStore::setRecording(bool recording) {
  // recordingChanged fires only on a real change.
  if (recording_ == recording)
    return;
  recording_ = recording;
  emit recordingChanged(recording);
}

void ShortcutStore::save() {
  QJsonObject object;
  for (const auto& [action, shortcut] : shortcuts_)
    object.insert(QString::fromUtf8(storedText(action).data(), static_cast<qsizetype>(storedText(action).size())),
                  shortcut.toJson());
  // Compact JSON under storageKey, read back by decode at the next start.
  defaults_.setText(storageKey, QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

}  // namespace pondrel
