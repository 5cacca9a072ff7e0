#include "app/hotkeys/GlobalShortcuts.h"

#include "app/hotkeys/ShortcutKeys.h"
#include "app/hotkeys/ShortcutStore.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace pondrel {

namespace {

std::uint16_t xModifiers(std::uint32_t mask) {
  std::uint16_t modifiers = 0;
  if (mask & Shortcut::controlKey)
    modifiers |= KeyGrabs::control;
  if (mask & Shortcut::optionKey)
    modifiers |= KeyGrabs::mod1;
  if (mask & Shortcut::shiftKey)
    modifiers |= KeyGrabs::shift;
  if (mask & Shortcut::cmdKey)
    modifiers |= KeyGrabs::mod4;
  return modifiers;
}

/// The action whose combination the key event types; none while a row records, so the row
/// gets the keys.
std::optional<ShortcutAction> actionOf(const QKeyEvent& event, const ShortcutStore& store) {
  if (store.isRecording())
    return std::nullopt;
  std::optional<std::uint32_t> code = ShortcutKeys::storedCode(event.nativeVirtualKey(), event.key());
  if (!code)
    return std::nullopt;
  std::uint32_t modifiers = Shortcut::carbonModifiers(event.modifiers());
  for (const auto& [action, shortcut] : store.shortcuts())
    if (shortcut.keyCode == *code && shortcut.modifiers == modifiers)
      return action;
  return std::nullopt;
}

}  // namespace

GlobalShortcuts::GlobalShortcuts(ShortcutStore& store, QObject* parent) : QObject(parent), store_(store) {
  connect(&keys_, &KeyGrabs::pressed, this, &GlobalShortcuts::fire);
  connect(&keys_, &KeyGrabs::mappingChanged, this, &GlobalShortcuts::scheduleRegistration);
  connect(&store_, &ShortcutStore::shortcutsChanged, this, &GlobalShortcuts::scheduleRegistration);
  connect(&store_, &ShortcutStore::recordingChanged, this, &GlobalShortcuts::scheduleRegistration);
  registerAll();
  if (QCoreApplication* application = QCoreApplication::instance())
    application->installEventFilter(this);
}

GlobalShortcuts::~GlobalShortcuts() { keys_.releaseAll(); }

void GlobalShortcuts::scheduleRegistration() {
  // Several changes in one turn (a recording that ends with a new combination) grab once.
  if (scheduled_)
    return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        registerAll();
      },
      Qt::QueuedConnection);
}

void GlobalShortcuts::registerAll() {
  keys_.releaseAll();
  asked_.clear();
  grabbed_.clear();
  if (store_.isRecording())
    return;
  std::vector<KeyGrabs::Combination> combinations;
  for (const auto& [action, shortcut] : store_.shortcuts()) {
    auto keysym = ShortcutKeys::keysym(shortcut.keyCode);
    if (!keysym)
      continue;
    asked_.push_back(action);
    combinations.push_back({*keysym, xModifiers(shortcut.modifiers)});
  }
  std::vector<bool> taken = keys_.grab(combinations);
  for (std::size_t i = 0; i < taken.size(); ++i)
    if (taken[i])
      grabbed_.push_back(asked_[i]);
}

void GlobalShortcuts::fire(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= asked_.size())
    return;
  run(asked_[static_cast<std::size_t>(index)]);
}

bool GlobalShortcuts::eventFilter(QObject* watched, QEvent* event) {
  QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
    return QObject::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  std::optional<ShortcutAction> action = actionOf(key, store_);
  if (!action)
    return QObject::eventFilter(watched, event);
  // Claimed before any shortcut of the window can take it, so it arrives as a key press.
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  // The press reaches the window first and then each widget on the way to the focus; taking
  // it at the first one runs the action once. A held key's repeats do nothing, as with the grabs.
  if (!key.isAutoRepeat())
    run(*action);
  return true;
}

void GlobalShortcuts::run(ShortcutAction action) {
  QPointer<GlobalShortcuts> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, action] {
        if (self && self->onAction)
          self->onAction(action);
      },
      Qt::QueuedConnection);
}

}  // namespace pondrel
