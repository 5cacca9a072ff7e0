/*
 * Holds one table that ties each stored US-layout key code to an X key symbol, an optional label
 * and, for printing keys, the symbol Shift gives. Every lookup scans the table: keysym and label
 * search by code, keyCode by plain or shifted symbol. Recorded presses reach a code through
 * storedCode, which tries the native symbol before the Qt key; grabs go the other way through
 * keysym.
 */
#include "app/hotkeys/ShortcutKeys.h"

#include <Qt>

#include <cctype>

namespace pondrel::ShortcutKeys {

namespace {

// One table row; shifted stays 0 where Shift yields no other symbol in the table, as for Return,
// Space or the arrows.
struct Key {
  std::uint32_t code;
  std::uint32_t keysym;
  /// The key's own label for the named keys; none for the keys labelled by their character.
  const char* named;
  /// The US-layout symbol with Shift held, when it is another key symbol.
  std::uint32_t shifted = 0;
};

// X key symbols of the non-printing keys.
constexpr std::uint32_t XK_Return = 0xff0d, XK_Tab = 0xff09, XK_ISO_Left_Tab = 0xfe20, XK_Escape = 0xff1b,
                        XK_BackSpace = 0xff08, XK_Delete = 0xffff, XK_Left = 0xff51, XK_Up = 0xff52, XK_Right = 0xff53,
                        XK_Down = 0xff54, XK_F1 = 0xffbe;

// Printing keys have the Latin-1 code of their character as key symbol.
constexpr Key keys[] = {
    {0, 'a', nullptr, 'A'},
    {1, 's', nullptr, 'S'},
    {2, 'd', nullptr, 'D'},
    {3, 'f', nullptr, 'F'},
    {4, 'h', nullptr, 'H'},
    {5, 'g', nullptr, 'G'},
    {6, 'z', nullptr, 'Z'},
    {7, 'x', nullptr, 'X'},
    {8, 'c', nullptr, 'C'},
    {9, 'v', nullptr, 'V'},
    {11, 'b', nullptr, 'B'},
    {12, 'q', nullptr, 'Q'},
    {13, 'w', nullptr, 'W'},
    {14, 'e', nullptr, 'E'},
    {15, 'r', nullptr, 'R'},
    {16, 'y', nullptr, 'Y'},
    {17, 't', nullptr, 'T'},
    {18, '1', nullptr, '!'},
    {19, '2', nullptr, '@'},
    {20, '3', nullptr, '#'},
    {21, '4', nullptr, '$'},
    {22, '6', nullptr, '^'},
    {23, '5', nullptr, '%'},
    {24, '=', nullptr, '+'},
    {25, '9', nullptr, '('},
    {26, '7', nullptr, '&'},
    {27, '-', nullptr, '_'},
    {28, '8', nullptr, '*'},
    {29, '0', nullptr, ')'},
    {30, ']', nullptr, '}'},
    {31, 'o', nullptr, 'O'},
    {32, 'u', nullptr, 'U'},
    {33, '[', nullptr, '{'},
    {34, 'i', nullptr, 'I'},
    {35, 'p', nullptr, 'P'},
    {37, 'l', nullptr, 'L'},
    {38, 'j', nullptr, 'J'},
    {39, '\'', nullptr, '"'},
    {40, 'k', nullptr, 'K'},
    {41, ';', nullptr, ':'},
    {42, '\\', nullptr, '|'},
    {43, ',', nullptr, '<'},
    {44, '/', nullptr, '?'},
    {45, 'n', nullptr, 'N'},
    {46, 'm', nullptr, 'M'},
    {47, '.', nullptr, '>'},
    {50, '`', nullptr, '~'},
    {36, XK_Return, "Return"},
    {48, XK_Tab, "Tab", XK_ISO_Left_Tab},
    {49, ' ', "Space"},
    {53, XK_Escape, "Esc"},
    {51, XK_BackSpace, nullptr},
    {117, XK_Delete, nullptr},
    {123, XK_Left, "←"},
    {124, XK_Right, "→"},
    {126, XK_Up, "↑"},
    {125, XK_Down, "↓"},
    {122, XK_F1, "F1"},
    {120, XK_F1 + 1, "F2"},
    {99, XK_F1 + 2, "F3"},
    {118, XK_F1 + 3, "F4"},
    {96, XK_F1 + 4, "F5"},
    {97, XK_F1 + 5, "F6"},
    {98, XK_F1 + 6, "F7"},
    {100, XK_F1 + 7, "F8"},
    {101, XK_F1 + 8, "F9"},
    {109, XK_F1 + 9, "F10"},
    {103, XK_F1 + 10, "F11"},
    {111, XK_F1 + 11, "F12"},
};

// Returns the first row with the code, or null for a code absent from the table, such as 10 or 52.
const Key* byCode(std::uint32_t code) {
  for (const Key& key : keys)
    if (key.code == code)
      return &key;
  return nullptr;
}

}  // namespace

std::optional<std::uint32_t> keysym(std::uint32_t keyCode) {
  const Key* key = byCode(keyCode);
  return key ? std::optional(key->keysym) : std::nullopt;
}

// A press read with Shift held carries the shifted symbol: 'J' (0x4a) is no row's keysym but row
// 38's shifted one, so it still gives 38. The shifted != 0 test keeps rows without a shifted
// symbol from matching a symbol of 0.
std::optional<std::uint32_t> keyCode(std::uint32_t keysym) {
  for (const Key& key : keys)
    if (key.keysym == keysym || (key.shifted != 0 && key.shifted == keysym))
      return key.code;
  return std::nullopt;
}

// Qt::Key_J is 0x4a, which keyCode finds as row 38's shifted symbol. F-keys map by offset: Key_F5
// gives XK_F1 + 4, row 96. Return and keypad Enter both map to Return.
std::optional<std::uint32_t> keysymOfQtKey(int qtKey) {
  // Qt numbers the printing keys by their upper-case Latin-1 character, as X does.
  if (qtKey >= 0x20 && qtKey <= 0x7e)
    return static_cast<std::uint32_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return XK_F1 + static_cast<std::uint32_t>(qtKey - Qt::Key_F1);
  switch (qtKey) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return XK_Return;
  case Qt::Key_Tab:
    return XK_Tab;
  case Qt::Key_Backtab:
    return XK_ISO_Left_Tab;
  case Qt::Key_Escape:
    return XK_Escape;
  case Qt::Key_Backspace:
    return XK_BackSpace;
  case Qt::Key_Delete:
    return XK_Delete;
  case Qt::Key_Left:
    return XK_Left;
  case Qt::Key_Right:
    return XK_Right;
  case Qt::Key_Up:
    return XK_Up;
  case Qt::Key_Down:
    return XK_Down;
  default:
    return std::nullopt;
  }
}

// A native symbol outside the table does not end the search: the Qt key is still tried.
std::optional<std::uint32_t> storedCode(std::uint32_t nativeKeysym, int qtKey) {
  if (nativeKeysym != 0)
    if (auto code = keyCode(nativeKeysym))
      return code;
  if (auto symbol = keysymOfQtKey(qtKey))
    return keyCode(*symbol);
  return std::nullopt;
}

std::optional<std::string> label(std::uint32_t keyCode) {
  const Key* key = byCode(keyCode);
  if (!key)
    return std::nullopt;
  if (key->named)
    return std::string(key->named);
  // Space is named, so only rows whose symbol is a visible ASCII character reach the upper-casing
  // ('j' becomes "J", ';' stays ";"); BackSpace and Delete have no name and a symbol above 0x7e,
  // so they give none.
  if (key->keysym < 0x21 || key->keysym > 0x7e)
    return std::nullopt;
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key->keysym))));
}

}  // namespace pondrel::ShortcutKeys
