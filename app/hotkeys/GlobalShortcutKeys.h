#pragma once

#include <functional>

namespace pondrel {

/// The hot-key actions, in the order the settings list them.
enum class ShortcutAction { joinNext, togglePause, openPanel, dismissAlert };

/// The registered system-wide hot keys (`GlobalShortcuts`).
class GlobalShortcutKeys {
public:
  virtual ~GlobalShortcutKeys() = default;
  /// Receives each pressed hot key on the main thread.
  std::function<void(ShortcutAction)> onAction;
};

}  // namespace pondrel
