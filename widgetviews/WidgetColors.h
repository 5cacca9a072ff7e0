#pragma once

#include "core/companion/WidgetSnapshot.h"

#include <QColor>

#include <optional>
#include <string_view>

namespace pondrel {

/// The colour of a widget colour text: spaces and tabs around it and one leading "#" are
/// dropped, and exactly six hexadecimal digits remain (red, green, blue); none otherwise.
/// Unlike the look's colour reader, a line break is not trimmed: the widget file is written
/// by the application alone, and anything else in it is not a colour.
std::optional<QColor> widgetColor(std::string_view text);
/// The same, or `fallback` when the text is not a colour.
QColor widgetColor(std::string_view text, const QColor& fallback);

/// The colours the widget's views draw with, resolved once from the snapshot's colour texts.
struct WidgetColors {
  QColor background;
  QColor accent;
  QColor highlight;
  QColor onAccent;
  /// Always white.
  QColor text;
  /// White at 0.7 opacity, for secondary lines.
  QColor dim;

  bool operator==(const WidgetColors&) const = default;

  /// A text that is not a colour falls back to black (background, on-accent), orange
  /// (accent) or yellow (highlight).
  static WidgetColors from(const WidgetSnapshot::Colors& colors);
};

}  // namespace pondrel
