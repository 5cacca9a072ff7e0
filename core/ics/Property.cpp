#include "core/ics/Property.h"

#include <algorithm>

namespace pondrel::ics {

std::optional<PropertyView> parseLine(std::string_view line) {
  if (line.empty())
    return std::nullopt;
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  std::size_t firstSemicolon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (c == ':') {
        colon = i;
        break;
      }
      if (c == ';' && firstSemicolon == std::string_view::npos)
        firstSemicolon = i;
    }
  }
  if (colon == std::string_view::npos)
    return std::nullopt;
  PropertyView view;
  view.head = line.substr(0, colon);
  view.value = line.substr(colon + 1);
  std::string_view name = trimSpaces(view.head.substr(0, std::min(firstSemicolon, colon)));
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
    name.remove_prefix(dot + 1);
  if (name.empty())
    return std::nullopt;
  view.name = name;
  return view;
}

std::optional<std::string_view> PropertyView::param(std::string_view upperName) const {
  std::optional<std::string_view> found;
  forEachParam(head, [&](std::string_view name, std::string_view value) {
    if (equalsUpper(name, upperName))
      found = value;
  });
  return found;
}

Property toProperty(const PropertyView& view) {
  Property property;
  property.name = upperAscii(view.name);
  property.value = std::string(view.value);
  forEachParam(view.head, [&](std::string_view name, std::string_view value) {
    property.params[upperAscii(name)] = std::string(value);
  });
  return property;
}

std::optional<Property> Property::parse(std::string_view line) {
  std::optional<PropertyView> view = parseLine(line);
  if (!view)
    return std::nullopt;
  return toProperty(*view);
}

std::vector<std::string> Property::split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  forEachPiece(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

}  // namespace pondrel::ics
