#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pondrel::ShortcutKeys {

// The stored key codes are positions on the US layout. This table ties each to the X key
// symbol of that key (its unshifted character, or the named key), so a grab finds the key
// through the current keyboard mapping and a recorded key press finds its stored code.

/// Escape, Delete (backspace) and Forward Delete: keys with a meaning of their own while
/// recording.
inline constexpr std::uint32_t escape = 53;
inline constexpr std::uint32_t deleteKey = 51;
inline constexpr std::uint32_t forwardDelete = 117;

/// The X key symbol of a stored code; none for a code outside the table.
std::optional<std::uint32_t> keysym(std::uint32_t keyCode);
/// The stored code of an X key symbol, also of the shifted US symbols and upper-case
/// letters, so a press read with Shift held still finds its key; none outside the table.
std::optional<std::uint32_t> keyCode(std::uint32_t keysym);
/// The X key symbol of a Qt key, for key events that carry no native key symbol (synthetic
/// events, platforms other than X11); none for keys outside the table.
std::optional<std::uint32_t> keysymOfQtKey(int qtKey);
/// The stored code of a pressed key: through its X key symbol where the platform gives one
/// (`nativeKeysym` not 0), else through the Qt key; none for keys outside the table.
std::optional<std::uint32_t> storedCode(std::uint32_t nativeKeysym, int qtKey);
/// How a stored key is written: the named keys ("Space", "Esc", "←", "F5", …), else the
/// key's character upper-cased; none for a key without a usable label (Delete, Forward
/// Delete, codes outside the table).
std::optional<std::string> label(std::uint32_t keyCode);

}  // namespace pondrel::ShortcutKeys
