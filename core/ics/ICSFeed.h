#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace pondrel {

/// An iCalendar feed read once into its event records, for a caller that asks the same text
/// for many windows: each window only expands the records, it never reads the text again.
/// The records point into the text, which the feed therefore shares. Immutable once made.
class ICSFeed {
public:
  /// Reads the text; times written without a zone are in `defaultTimeZone`.
  ICSFeed(std::shared_ptr<const std::string> text, const Calendar& defaultTimeZone);
  ~ICSFeed();
  ICSFeed(const ICSFeed&) = delete;
  ICSFeed& operator=(const ICSFeed&) = delete;

  /// The meetings `ics::events` gives for the same text, calendar, window and zone.
  std::vector<MeetingEvent> events(const CalendarInfo& calendar, Date from, Date to) const;

  struct Records;

private:
  std::shared_ptr<const std::string> text_;
  std::unique_ptr<const Records> records_;
};

}  // namespace pondrel
