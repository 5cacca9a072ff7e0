/*
 * `ICSFeed` holds the shared text and one `FeedReader` built over it at construction, without kept
 * properties. Each `events` call hands that same reader to `meetingsOf` and never reads the text
 * again.
 */
#include "core/ics/ICSFeed.h"

#include "core/ics/FeedMeetings.h"
#include "core/ics/FeedReader.h"

#include <utility>

namespace pondrel {

struct ICSFeed::Records {
  Records(std::string_view text, const Calendar& defaultTimeZone) : reader(text, defaultTimeZone, false) {}
  ics::FeedReader reader;
};

// A null text is replaced by an empty string, and `text_` is set before `records_`, so the reader
// always has live text to point into.
ICSFeed::ICSFeed(std::shared_ptr<const std::string> text, const Calendar& defaultTimeZone)
    : text_(text ? std::move(text) : std::make_shared<const std::string>()),
      records_(std::make_unique<const Records>(*text_, defaultTimeZone)) {}

ICSFeed::~ICSFeed() = default;

std::vector<MeetingEvent> ICSFeed::events(const CalendarInfo& calendar, Date from, Date to) const {
  return ics::meetingsOf(records_->reader, calendar, from, to);
}

}  // namespace pondrel
