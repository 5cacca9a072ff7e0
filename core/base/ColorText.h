#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pondrel {

/// An opaque sRGB colour, eight bits a channel.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

/// Reads a colour text: spaces and tabs around it are ignored (line breaks are not), one
/// leading "#" is dropped, and exactly six hexadecimal digits must remain ("#FF5A36",
/// " ff5a36 "). Anything else, a sign or a second "#" included, gives none. Colours travel
/// through settings, events and files as such texts and are read only where they are drawn.
std::optional<Rgb> readColorText(std::string_view text);

}  // namespace pondrel
