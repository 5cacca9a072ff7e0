/*
 * Turns color text of six hex digits, with an optional leading '#', into an Rgb after trimming
 * spaces; any other form gives none.
 */
#include "core/base/ColorText.h"

#include "core/base/Text.h"

#include <string>

namespace pondrel {

namespace {

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return std::nullopt;
}

// Builds one byte from two hex digits, high first: '3' and 'C' give 3 * 16 + 12 = 60. Gives none
// if either character is not a hex digit.
std::optional<std::uint8_t> channel(char high, char low) {
  auto h = hexDigit(high);
  auto l = hexDigit(low);
  if (!h || !l)
    return std::nullopt;
  return static_cast<std::uint8_t>(*h * 16 + *l);
}

}  // namespace

std::optional<Rgb> readColorText(std::string_view text) {
  std::string trimmed = text::trimmedSpaces(text);
  std::string_view digits = trimmed;
  if (!digits.empty() && digits.front() == '#')
    digits.remove_prefix(1);
  // Every character is checked: a general number reader would also take a sign or spaces.
  if (digits.size() != 6)
    return std::nullopt;
  // The pairs are read in the order red, green, blue, so "#3366CC" gives 51, 102 and 204.
  auto red = channel(digits[0], digits[1]);
  auto green = channel(digits[2], digits[3]);
  auto blue = channel(digits[4], digits[5]);
  if (!red || !green || !blue)
    return std::nullopt;
  return Rgb{*red, *green, *blue};
}

}  // namespace pondrel
