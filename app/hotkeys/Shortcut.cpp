/*
 * Turns a hot-key combination into its display text and its JSON record and back, and maps Qt's
 * modifier flags onto the stored mask. fromJson accepts only numbers that pass whole32, so a code
 * or mask read back is exactly what toJson wrote.
 */
#include "app/hotkeys/Shortcut.h"

#include <QJsonValue>

#include <cmath>

namespace pondrel {

namespace {

// JSON numbers are doubles: 3.5, -1 or 4294967296 all give none, so the cast below only ever sees
// a whole value that fits 32 bits.
std::optional<std::uint32_t> whole32(const QJsonValue& value) {
  if (!value.isDouble())
    return std::nullopt;
  double number = value.toDouble();
  if (number < 0 || number > 4294967295.0 || std::trunc(number) != number)
    return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

}  // namespace

std::string Shortcut::display() const {
  std::string text;
  if (modifiers & controlKey)
    text += "Ctrl+";
  if (modifiers & optionKey)
    text += "Alt+";
  if (modifiers & shiftKey)
    text += "Shift+";
  if (modifiers & cmdKey)
    text += "Super+";
  return text + keyLabel;
}

QJsonObject Shortcut::toJson() const {
  return QJsonObject{{QStringLiteral("keyCode"), static_cast<double>(keyCode)},
                     {QStringLiteral("modifiers"), static_cast<double>(modifiers)},
                     {QStringLiteral("keyLabel"), QString::fromStdString(keyLabel)}};
}

std::optional<Shortcut> Shortcut::fromJson(const QJsonValue& value) {
  if (!value.isObject())
    return std::nullopt;
  QJsonObject object = value.toObject();
  auto code = whole32(object.value(QStringLiteral("keyCode")));
  auto mask = whole32(object.value(QStringLiteral("modifiers")));
  QJsonValue label = object.value(QStringLiteral("keyLabel"));
  // A record missing any of the three keys, or holding one of the wrong type, is rejected whole
  // rather than filled with defaults.
  if (!code || !mask || !label.isString())
    return std::nullopt;
  return Shortcut{*code, *mask, label.toString().toStdString()};
}

std::uint32_t Shortcut::carbonModifiers(Qt::KeyboardModifiers flags) {
  std::uint32_t mask = 0;
  if (flags & Qt::ControlModifier)
    mask |= controlKey;
  if (flags & Qt::AltModifier)
    mask |= optionKey;
  if (flags & Qt::ShiftModifier)
    mask |= shiftKey;
  if (flags & Qt::MetaModifier)
    mask |= cmdKey;
  return mask;
}

}  // namespace pondrel
