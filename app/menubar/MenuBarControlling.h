#pragma once

#include "app/menubar/MenuBarAction.h"
#include "app/menubar/MenuBarState.h"

#include <functional>

namespace pondrel {

/// The tray item and its panel as the coordinator drives them; main thread only.
class MenuBarControlling {
public:
  MenuBarControlling() = default;
  MenuBarControlling(const MenuBarControlling&) = delete;
  MenuBarControlling& operator=(const MenuBarControlling&) = delete;
  virtual ~MenuBarControlling() = default;

  /// Installed by the coordinator at start; receives every request of the tray and panel.
  std::function<void(const MenuBarAction&)> onAction;

  virtual void update(const MenuBarState& state) = 0;
  /// Opens the panel when it is closed, closes it when it is open.
  virtual void togglePanel() = 0;
  /// Opens the panel only when it is not open.
  virtual void showPanel() = 0;

  /// Whether a tray on the desktop shows the item, so the user can find Pondrel there; true
  /// while that is still being found out.
  virtual bool isInTray() const = 0;
  /// Installed by the coordinator; called after isInTray() may have changed.
  std::function<void()> onHostChanged;
};

}  // namespace pondrel
