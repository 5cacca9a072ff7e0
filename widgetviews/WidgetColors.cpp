/*
 * Parses six-digit hexadecimal colour texts and resolves a snapshot's colour texts into the set
 * the widget views draw with, using fixed defaults where a text does not parse.
 */
#include "widgetviews/WidgetColors.h"

namespace pondrel {

std::optional<QColor> widgetColor(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '#')
    text.remove_prefix(1);
  // Only one "#" is dropped, so "##1a2b3c" keeps seven characters and fails.
  if (text.size() != 6)
    return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    // Six digits fit in 24 bits: "ff8000" gives 0xFF8000, split into red 255, green 128, blue 0.
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QColor widgetColor(std::string_view text, const QColor& fallback) { return widgetColor(text).value_or(fallback); }

WidgetColors WidgetColors::from(const WidgetSnapshot::Colors& colors) {
  QColor dim = Qt::white;
  // Text and dim share white; dim differs only by its 70% opacity.
  dim.setAlphaF(0.7f);
  return {widgetColor(colors.background, Qt::black),
          widgetColor(colors.accent, QColor(255, 165, 0)),
          widgetColor(colors.highlight, Qt::yellow),
          widgetColor(colors.onAccent, Qt::black),
          Qt::white,
          dim};
}

}  // namespace pondrel
