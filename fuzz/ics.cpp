// libFuzzer target for the iCalendar engine: any bytes are a feed. The first byte picks the
// window, the zone and the entry point, so that short, old and very long windows and both
// the meeting and the record forms are explored.

#include "core/base/Calendar.h"
#include "core/ics/ICSEvents.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace pondrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Calendar zones[] = {Calendar::utc(), *Calendar::inZone("America/New_York"),
                                   *Calendar::inZone("Europe/Berlin"), *Calendar::inZone("Australia/Sydney")};
  static const CalendarInfo calendar{"fuzz", "Fuzz", "Links", std::nullopt};
  std::uint8_t selector = size > 0 ? data[0] : 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const Calendar& zone = zones[selector % 4];
  Calendar utc = Calendar::utc();
  Date from = utc.date(2024, 1, 8);
  Date to = from + 2 * 86400;
  switch ((selector / 4) % 4) {
  case 1:
    to = from + 366 * 86400;
    break;
  case 2:
    from = utc.date(1900, 1, 1);
    to = utc.date(2200, 1, 1);
    break;
  case 3:
    to = from - 1;
    break;
  default:
    break;
  }
  if (selector & 0x10) {
    std::size_t total = 0;
    for (const auto& record : ics::occurrences(text, from, to, zone))
      total += record.occurrences.size();
    if (total > ics::kMaxEvents + size)
      __builtin_trap();
  } else {
    auto meetings = ics::events(text, calendar, from, to, zone);
    for (std::size_t i = 1; i < meetings.size(); ++i) {
      if (meetings[i].start < meetings[i - 1].start)
        __builtin_trap();
    }
    if (meetings.size() > ics::kMaxEvents + size)
      __builtin_trap();
  }
  (void)ics::calendarName(text);
  return 0;
}
