/*
 * Helpers for records. sortUnique gives exclusion lists the sorted, repeat-free form that binary
 * search needs. toParsed turns a RawRecord and its read texts into a Parsed: it unescapes summary,
 * description and location, keeps a URL only with a scheme, and chooses the organizer's address.
 */
#include "core/ics/RawRecord.h"

#include "core/base/Text.h"
#include "core/base/Url.h"
#include "core/ics/ICSText.h"
#include "core/links/OrganizerAddress.h"

#include <algorithm>
#include <string>

namespace pondrel::ics {

void sortUnique(std::vector<std::int64_t>& values) {
  std::sort(values.begin(), values.end());
  // unique removes only adjacent repeats, so the sort must come first: {5,3,5} becomes {3,5}.
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

namespace {

std::optional<std::string> unescaped(TextRef text) {
  if (!text)
    return std::nullopt;
  return unescape(*text);
}

std::optional<Url> readURL(TextRef text) {
  if (!text)
    return std::nullopt;
  std::optional<Url> url = Url::parse(text::trimmed(*text));
  if (!url || url->scheme().empty())
    return std::nullopt;
  return url;
}

// The ORGANIZER value is tried first and its EMAIL parameter only when the value gives no clean
// address. Without an ORGANIZER, the parameter is never consulted.
std::optional<std::string> organizerEmail(const RecordTexts& texts) {
  if (!texts.organizer)
    return std::nullopt;
  if (auto email = OrganizerAddress::clean(std::string(*texts.organizer)))
    return email;
  if (!texts.organizerEmailParam)
    return std::nullopt;
  return OrganizerAddress::clean(std::string(*texts.organizerEmailParam));
}

}  // namespace

Parsed toParsed(const RawRecord& raw, const RecordTexts& texts) {
  // Rule and recurrence ID are copied out from behind the record's pointer. A record without
  // recurrence data gives the shared empty lists.
  Parsed parsed{std::string(raw.uid),
                unescaped(texts.summary),
                unescaped(texts.description),
                unescaped(texts.location),
                readURL(texts.url),
                raw.isCancelled,
                raw.start,
                raw.allDay,
                raw.tz,
                raw.span,
                raw.rule() ? std::optional<Rule>(*raw.rule()) : std::nullopt,
                raw.exTimes(),
                raw.exDays(),
                raw.rdates(),
                raw.recurrenceID() ? std::optional<TimeValue>(*raw.recurrenceID()) : std::nullopt,
                raw.hasAttendee,
                organizerEmail(texts)};
  return parsed;
}

}  // namespace pondrel::ics
