// pondrel-libical-dump: the yardstick of pondrel-ics-dump. Reads a calendar file with libical,
// expands every VEVENT over the window and prints each occurrence as "START END UID SUMMARY"
// (UTC), so both processes do the same work from file to output. Built only where libical's
// development files are installed; libical is never part of Pondrel.

#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

struct Output {
  std::string text;
};

void iso(std::string& out, time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  out += text;
}

void collect(icalcomponent* component, struct icaltime_span* span, void* data) {
  auto& out = static_cast<Output*>(data)->text;
  iso(out, span->start);
  out += ' ';
  iso(out, span->end);
  out += ' ';
  const char* uid = icalcomponent_get_uid(component);
  out += uid ? uid : "";
  out += ' ';
  const char* summary = icalcomponent_get_summary(component);
  out += summary ? summary : "";
  out += '\n';
}

/// "2025-06-10" as midnight UTC.
bool readDay(const char* text, time_t& when) {
  std::tm day{};
  if (std::sscanf(text, "%4d-%2d-%2d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3)
    return false;
  day.tm_year -= 1900;
  day.tm_mon -= 1;
  when = timegm(&day);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  time_t from = 0;
  time_t to = 0;
  if (argc != 4 || !readDay(argv[2], from) || !readDay(argv[3], to)) {
    std::fputs("usage: pondrel-libical-dump FILE.ics FROM-DATE TO-DATE\n", stderr);
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in)
    return 1;
  std::string text;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    text.append(buffer, got);
  std::fclose(in);

  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  if (!calendar)
    return 1;
  std::string().swap(text);
  icaltimezone* utc = icaltimezone_get_utc_timezone();
  icaltimetype start = icaltime_from_timet_with_zone(from, 0, utc);
  icaltimetype end = icaltime_from_timet_with_zone(to, 0, utc);
  Output out;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
    icalcomponent_foreach_recurrence(event, start, end, collect, &out);
  icalcomponent_free(calendar);
  std::fwrite(out.text.data(), 1, out.text.size(), stdout);
  return 0;
}
