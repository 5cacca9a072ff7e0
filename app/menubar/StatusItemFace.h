#pragma once

#include "app/menubar/MenuBarState.h"
#include "core/base/Date.h"
#include "core/model/AlertSettings.h"

#include <string>

namespace pondrel {

/// What the tray item shows for a state: its symbol, its text beside the symbol (the
/// countdown) and the label screen readers speak. Paused wins over waiting alerts, and
/// only alerts that still need an answer count as waiting.
struct StatusItemFace {
  std::string iconName;
  std::string spokenLabel;
  /// The menu-bar text as worded, each part with a leading space; empty shows the symbol
  /// alone.
  std::string title;

  bool operator==(const StatusItemFace&) const = default;

  /// The title without its leading spaces, as tray hosts show it beside the icon.
  std::string label() const;
  /// What a click on the item does, for its help text: "Opens the panel with your next
  /// meetings.".
  static std::string helpText();
  /// The tooltip's text under the spoken label: the label, when there is one, over the help
  /// text.
  std::string toolTipText() const;

  /// `compact` shows the symbol alone whatever the display setting says.
  static StatusItemFace of(const MenuBarState& state, const AlertSettings& settings, bool compact, Date now);
};

}  // namespace pondrel
