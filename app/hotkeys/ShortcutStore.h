#pragma once

#include "app/hotkeys/GlobalShortcutKeys.h"
#include "app/hotkeys/Shortcut.h"
#include "platform/system/Defaults.h"

#include <QObject>

#include <map>
#include <optional>

namespace pondrel {

/// The hot-key combinations of the four actions, kept under the defaults key
/// "keyboardShortcuts", and whether a recorder row is listening. One store serves the hot
/// keys and the settings window for the whole run, on the main thread.
class ShortcutStore : public QObject {
  Q_OBJECT

public:
  using Shortcuts = std::map<ShortcutAction, Shortcut>;
  static constexpr const char* storageKey = "keyboardShortcuts";

  /// Ctrl+Alt+Super+J, P, A and D: what applies while nothing readable is stored.
  static const Shortcuts& standard();

  /// Missing or unreadable stored data (one bad entry is enough) gives `standard()`; an
  /// empty object gives no combinations; entries naming no action are dropped.
  explicit ShortcutStore(Defaults& defaults, QObject* parent = nullptr);

  const Shortcuts& shortcuts() const { return shortcuts_; }
  std::optional<Shortcut> shortcut(ShortcutAction action) const;
  /// Replaces every combination and saves.
  void setShortcuts(Shortcuts shortcuts);
  /// Gives `action` the combination, taking it from any other action that has the same key
  /// code and modifiers (the label is not compared), or removes the action's combination
  /// with none; one save for the whole change.
  void set(std::optional<Shortcut> shortcut, ShortcutAction action);

  /// True while a recorder row listens for keys; never stored.
  bool isRecording() const { return recording_; }
  void setRecording(bool recording);

signals:
  /// After every change of the combinations, once saved.
  void shortcutsChanged();
  void recordingChanged(bool recording);

private:
  void save();

  Defaults& defaults_;
  Shortcuts shortcuts_;
  bool recording_ = false;
};

}  // namespace pondrel
