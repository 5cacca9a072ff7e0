/*
 * Checks that ICSFeed, built over shared calendar text and a display zone, returns for each window
 * the same meetings as a direct ics::events call on that text. The first test asks one feed for
 * several windows in turn, in three zones, so anything the feed keeps between calls must still
 * match a fresh read. The second test checks that text the reader cannot use, or no text at all,
 * yields no meetings.
 */
#include "core/ics/ICSEvents.h"
#include "core/ics/ICSFeed.h"

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

const CalendarInfo kCalendar{"ics|A", "Team", "Subscribed calendars", "#E8590C"};

Date utc(int y, int m, int d, int h = 0) { return Calendar::utc().date(y, m, d, h); }

// A weekly series with a moved and a cancelled occurrence, a floating event, an all-day
// event and one written in a named zone.
const std::string kText =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART;TZID=Europe/Berlin:20250303T100000\r\nDURATION:PT30M\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE;TZID=Europe/Berlin:20250317T100000\r\nSUMMARY:Weekly\r\n"
    "LOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:weekly\r\nRECURRENCE-ID;TZID=Europe/Berlin:20250310T100000\r\n"
    "DTSTART;TZID=Europe/Berlin:20250310T150000\r\nDURATION:PT30M\r\nSUMMARY:Weekly (moved)\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:floating\r\nDTSTART:20250310T090000\r\nDTEND:20250310T093000\r\nSUMMARY:Floating\r\nEND:"
    "VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:day\r\nDTSTART;VALUE=DATE:20250311\r\nSUMMARY:Holiday\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

}  // namespace

TEST(ICSFeed, ExpandsEveryWindowAsAFreshReadWould) {
  // The windows cover two days, three months, one hour, the day of the cancelled occurrence, and
  // one with from after to; each must only agree with the direct read, whatever that gives.
  struct Window {
    Date from;
    Date to;
  } windows[] = {
      {utc(2025, 3, 10), utc(2025, 3, 12)},        {utc(2025, 3, 1), utc(2025, 6, 1)},
      {utc(2025, 3, 10, 9), utc(2025, 3, 10, 10)}, {utc(2025, 3, 17), utc(2025, 3, 18)},
      {utc(2025, 3, 12), utc(2025, 3, 10)},
  };
  for (const char* zoneName : {"UTC", "America/New_York", "Australia/Sydney"}) {
    SCOPED_TRACE(zoneName);
    Calendar zone = *Calendar::inZone(zoneName);
    ICSFeed feed(std::make_shared<const std::string>(kText), zone);
    for (const Window& window : windows)
      EXPECT_EQ(feed.events(kCalendar, window.from, window.to),
                ics::events(kText, kCalendar, window.from, window.to, zone));
  }
  // In UTC the 10 to 12 March window yields the floating 09:00 event, then the moved occurrence at
  // 15:00 Berlin time (14:00 UTC, Berlin being UTC+1 then), then the all-day event on the 11th;
  // the replaced 10:00 occurrence does not appear.
  ICSFeed feed(std::make_shared<const std::string>(kText), Calendar::utc());
  std::vector<std::string> titles;
  for (const MeetingEvent& meeting : feed.events(kCalendar, utc(2025, 3, 10), utc(2025, 3, 12)))
    titles.push_back(meeting.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Floating", "Weekly (moved)", "Holiday"}));
}

TEST(ICSFeed, UnreadableTextGivesNoMeetings) {
  // Empty text, an event with no END lines and bytes that are not calendar text each give an empty
  // list, as does a feed built with a null text pointer below.
  for (const char* text : {"", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n", "\xFF\xFE junk"}) {
    ICSFeed feed(std::make_shared<const std::string>(text), Calendar::utc());
    EXPECT_TRUE(feed.events(kCalendar, utc(2000, 1, 1), utc(2030, 1, 1)).empty());
  }
  EXPECT_TRUE(ICSFeed(nullptr, Calendar::utc()).events(kCalendar, utc(2000, 1, 1), utc(2030, 1, 1)).empty());
}
