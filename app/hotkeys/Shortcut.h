#pragma once

#include <Qt>

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>

namespace pondrel {

/// One key combination of a hot key. The key code and the modifier mask keep the values the
/// stored "keyboardShortcuts" have always held, so stored combinations stay readable: the
/// codes are key positions of the US layout (ShortcutKeys.h maps them to X key symbols), the
/// mask has control 0x1000, option 0x800, shift 0x200 and command 0x100. On this desktop
/// option is Alt and command the Super (logo) key.
struct Shortcut {
  static constexpr std::uint32_t controlKey = 0x1000;
  static constexpr std::uint32_t optionKey = 0x800;
  static constexpr std::uint32_t shiftKey = 0x200;
  static constexpr std::uint32_t cmdKey = 0x100;

  std::uint32_t keyCode = 0;
  std::uint32_t modifiers = 0;
  /// How the key is written, such as "J", "Space" or "F5".
  std::string keyLabel;

  bool operator==(const Shortcut&) const = default;

  /// "Ctrl+", "Alt+", "Shift+", "Super+" for the modifiers present, in that order, then the
  /// key's label: "Ctrl+Alt+Super+J".
  std::string display() const;

  QJsonObject toJson() const;
  /// None unless "keyCode" and "modifiers" are whole numbers that fit 32 bits and
  /// "keyLabel" is text.
  static std::optional<Shortcut> fromJson(const QJsonValue& value);

  /// The stored mask of Qt's modifiers: Control, Alt, Shift and Meta become control,
  /// option, shift and command; every other flag is dropped.
  static std::uint32_t carbonModifiers(Qt::KeyboardModifiers flags);
};

}  // namespace pondrel
