#include "core/ics/ICSComponent.h"

#include "core/ics/ICSText.h"

namespace pondrel {

namespace {

// Component names are ASCII tokens; anything else simply matches nothing.
std::string componentName(std::string_view value) { return ics::upperAscii(ics::trimSpaces(value)); }

}  // namespace

const ics::Property* ICSComponent::property(std::string_view upperName) const {
  for (const ics::Property& candidate : properties) {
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
  ics::Arena arena;
  ics::LineReader reader(text, arena);
  std::string_view line;
  while (reader.next(line)) {
    std::optional<ics::PropertyView> view = ics::parseLine(line);
    if (!view)
      continue;
    if (view->is("BEGIN")) {
      std::string name = componentName(view->value);
      if (skipped > 0 || open.size() >= kMaxDepth) {
        ++skipped;
      } else if (!(open.empty() && name == "VCALENDAR")) {
        // The VCALENDAR wrapper itself is transparent: its properties are not wanted.
        open.push_back(ICSComponent{std::move(name), {}, {}});
      }
      continue;
    }
    if (view->is("END")) {
      if (skipped > 0) {
        --skipped;
        continue;
      }
      if (open.empty() || open.back().name != componentName(view->value))
        continue;
      ICSComponent done = std::move(open.back());
      open.pop_back();
      (open.empty() ? top : open.back().children).push_back(std::move(done));
      continue;
    }
    if (skipped == 0 && !open.empty())
      open.back().properties.push_back(ics::toProperty(*view));
  }
  return top;
}

}  // namespace pondrel
