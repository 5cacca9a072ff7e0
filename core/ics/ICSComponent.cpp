#include "core/ics/ICSComponent.h"

#include "core/base/Text.h"

namespace pondrel {

namespace {

// Component names are ASCII tokens; anything else simply matches nothing.
std::string componentName(std::string_view value) {
  std::string name = text::trimmedSpaces(value);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

const ICSParser::Property* ICSComponent::property(std::string_view upperName) const {
  for (const ICSParser::Property& candidate : properties) {
    if (candidate.name == upperName)
      return &candidate;
  }
  return nullptr;
}

std::vector<ICSComponent> ICSComponent::readAll(std::string_view text) {
  std::vector<ICSComponent> top;
  std::vector<ICSComponent> open;
  // Levels of nesting being skipped because they lie too deep.
  std::size_t skipped = 0;
  for (const std::string& line : ICSParser::unfold(text)) {
    std::optional<ICSParser::Property> property = ICSParser::Property::parse(line);
    if (!property)
      continue;
    if (property->name == "BEGIN") {
      std::string name = componentName(property->value);
      if (skipped > 0 || open.size() >= kMaxDepth) {
        ++skipped;
      } else if (!(open.empty() && name == "VCALENDAR")) {
        // The VCALENDAR wrapper itself is transparent: its properties are not wanted.
        open.push_back(ICSComponent{std::move(name), {}, {}});
      }
      continue;
    }
    if (property->name == "END") {
      if (skipped > 0) {
        --skipped;
        continue;
      }
      if (open.empty() || open.back().name != componentName(property->value))
        continue;
      ICSComponent done = std::move(open.back());
      open.pop_back();
      (open.empty() ? top : open.back().children).push_back(std::move(done));
      continue;
    }
    if (skipped == 0 && !open.empty())
      open.back().properties.push_back(std::move(*property));
  }
  return top;
}

}  // namespace pondrel
