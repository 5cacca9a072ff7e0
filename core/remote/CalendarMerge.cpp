#include "core/remote/CalendarMerge.h"

#include "core/base/Text.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace pondrel::CalendarMerge {

namespace {

// The shortest text that reads back to the same double, always with a fractional part or an
// exponent, so that no two different instants share a text.
void appendSeconds(std::string& out, double seconds) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  std::string_view written(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  out.append(written);
  if (written.find_first_of(".eni") == std::string_view::npos)
    out.append(".0");
}

}  // namespace

std::string key(const MeetingEvent& event) {
  std::string result;
  appendSeconds(result, event.start.toUnix());
  result.push_back('|');
  appendSeconds(result, event.end.toUnix());
  result.push_back('|');
  result.append(text::lowercased(text::trimmed(event.title)));
  return result;
}

std::vector<MeetingEvent> merge(const std::vector<std::vector<MeetingEvent>>& sources) {
  std::unordered_set<std::string> seen;
  std::vector<MeetingEvent> kept;
  for (const auto& source : sources)
    for (const auto& event : source)
      if (seen.insert(key(event)).second)
        kept.push_back(event);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const MeetingEvent& a, const MeetingEvent& b) { return a.start < b.start; });
  return kept;
}

}  // namespace pondrel::CalendarMerge
