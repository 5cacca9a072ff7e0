#pragma once

// The calendar the iCalendar benchmarks read: 20,000 events in about 10 MB (a quarter of them
// weekly or monthly series with exclusions and moved instances), the same on every run, made
// in memory so that no large file lives in the repository.

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace pondrel::bench {

inline constexpr int kEvents = 20000;

inline constexpr const char* kTimezone =
    "BEGIN:VTIMEZONE\r\n"
    "TZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    "END:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "END:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

/// Writes a content line folded at 75 octets, as calendar servers do.
inline void line(std::string& out, const std::string& text) {
  std::size_t at = 0;
  std::size_t limit = 75;
  while (text.size() - at > limit) {
    out.append(text, at, limit);
    out += "\r\n ";
    at += limit;
    limit = 74;
  }
  out.append(text, at, std::string::npos);
  out += "\r\n";
}

inline std::string stamp(int year, int month, int day, int hour, int minute) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d00", year, month, day, hour, minute);
  return text;
}

inline std::string generateFeed() {
  std::mt19937 rng(20240108);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  const char* weekdays[] = {"MO", "TU", "WE", "TH", "FR"};
  std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel//Benchmark//EN\r\nX-WR-CALNAME:Bench\r\n";
  out += kTimezone;
  int series = 0;
  for (int i = 0; i < kEvents; ++i) {
    bool recurring = i % 4 == 0;
    bool override = !recurring && i % 40 == 1;
    int year = recurring ? pick(2019, 2025) : pick(2022, 2026);
    int month = pick(1, 12);
    int day = pick(1, 28);
    int hour = pick(8, 17);
    int minute = pick(0, 3) * 15;
    std::string uid = "event-" + std::to_string(recurring ? i : i) + "@bench.example";
    if (override) {
      // A moved instance of the series written just before it.
      uid = "event-" + std::to_string(i - 1) + "@bench.example";
    }
    out += "BEGIN:VEVENT\r\n";
    line(out, "DTSTAMP:20240101T000000Z");
    line(out, "UID:" + uid);
    line(out, "SUMMARY:" + std::string(recurring ? "Weekly sync " : "Review of ") + std::to_string(i) +
                  " with the platform team");
    line(out, "DTSTART;TZID=America/New_York:" + stamp(year, month, day, hour, minute));
    line(out, "DTEND;TZID=America/New_York:" + stamp(year, month, day, hour + 1, minute));
    line(out, "LOCATION:Room " + std::to_string(i % 40) + "\\, building " + std::to_string(i % 7));
    line(out, "DESCRIPTION:Agenda: status\\, open questions and risks.\\nJoin: https://example.zoom.us/j/" +
                  std::to_string(100000000 + i) + "?pwd=abcdefgh");
    line(out, "ORGANIZER;CN=Organizer " + std::to_string(i % 300) + ":mailto:organizer" + std::to_string(i % 300) +
                  "@example.org");
    line(out, "ATTENDEE;PARTSTAT=ACCEPTED:mailto:p" + std::to_string(i % 5000) + "@example.org");
    line(out, "STATUS:CONFIRMED");
    if (override)
      line(out, "RECURRENCE-ID;TZID=America/New_York:" + stamp(year, month, day, hour, minute));
    if (recurring) {
      ++series;
      bool weekly = series % 2 == 0;
      std::string rule = weekly ? "RRULE:FREQ=WEEKLY;BYDAY=" + std::string(weekdays[pick(0, 4)])
                                : "RRULE:FREQ=MONTHLY;BYDAY=" + std::to_string(pick(1, 4)) + weekdays[pick(0, 4)];
      // Most series in a real calendar have ended after a few months; an eighth run on, monthly.
      if (series % 8 == 0)
        rule = "RRULE:FREQ=MONTHLY;BYDAY=" + std::to_string(pick(1, 4)) + weekdays[pick(0, 4)];
      else
        rule += ";UNTIL=" + stamp(year + (month + 3) / 12, (month + 2) % 12 + 1, day, 23, 59) + "Z";
      line(out, rule);
      for (int e = 0; e < 2; ++e)
        line(out, "EXDATE;TZID=America/New_York:" + stamp(year, month, std::min(28, day + 7 * (e + 1)), hour, minute));
    }
    if (i % 2 == 0)
      out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n";
    out += "END:VEVENT\r\n";
  }
  out += "END:VCALENDAR\r\n";
  return out;
}

}  // namespace pondrel::bench
