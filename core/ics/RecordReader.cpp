/*
 * Reads one VEVENT's properties into a RawRecord. read indexes the properties in one pass, keeping
 * the first of each single-valued name and every EXDATE and RDATE line. It then reads the start,
 * the length, the added and excluded dates, the UID, the rule, the status and any RECURRENCE-ID.
 * readTimes leaves its results in reads_, and exdates_, rdates_ and reads_ are reused from call to
 * call, so a reader holds one record's work at a time. readTexts fetches the texts on its own, for
 * views and owned properties alike.
 */
#include "core/ics/RecordReader.h"

#include "core/ics/CivilDate.h"
#include "core/ics/Duration.h"
#include "core/ics/ICSText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>

namespace pondrel::ics {

namespace {

// The thirteen names before count index the first array in read. exdate, rdate and attendee come
// after it because they are kept as lists or a flag. The order matches kNames, so classify can
// cast an index.
enum class Name : std::size_t {
  dtstart,
  dtend,
  due,
  duration,
  summary,
  uid,
  url,
  rrule,
  status,
  description,
  location,
  recurrenceID,
  organizer,
  count,
  exdate = count,
  rdate,
  attendee,
  other,
};

// Index i here must be the Name of the same position.
constexpr std::array<std::string_view, 16> kNames{
    "DTSTART", "DTEND",       "DUE",      "DURATION",      "SUMMARY",   "UID",    "URL",   "RRULE",
    "STATUS",  "DESCRIPTION", "LOCATION", "RECURRENCE-ID", "ORGANIZER", "EXDATE", "RDATE", "ATTENDEE"};

Name classify(std::string_view name) {
  // Most lines of a feed are none of these; their length and first letter rule them out.
  if (name.size() < 3 || name.size() > 13)
    return Name::other;
  // Clearing bit 0x20 upper-cases an ASCII letter. The first-letter test only filters, and
  // equalsUpper decides.
  char first = static_cast<char>(name.front() & ~0x20);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i].size() == name.size() && kNames[i].front() == first && equalsUpper(name, kNames[i]))
      return static_cast<Name>(i);
  }
  return Name::other;
}

/// Whole calendar days from `start` to `end` in the zone, counted toward zero.
std::optional<std::int64_t> wholeDays(Date start, Date end, const Calendar& zone) {
  LocalDateTime from = zone.components(start);
  std::int64_t days = localDay(end, zone) - daysFromCivil(from.year, from.month, from.day);
  std::optional<Date> shifted =
      zone.checkedDate(from.year, from.month, from.day + days, from.hour, from.minute, from.second);
  if (!shifted)
    return std::nullopt;
  // For a start at 09:00 and an end two dates later at 08:00, days is 2, but the shifted 09:00
  // lies past the end, so 1.
  if (days > 0 && *shifted > end)
    --days;
  else if (days < 0 && *shifted < end)
    ++days;
  return days;
}

}  // namespace

template <typename Properties>
RecordTexts readTexts(const Properties& properties) {
  RecordTexts texts;
  // The slots are summary, description, location, url and organizer; only the first line of each
  // name is read.
  bool seen[6] = {};
  for (std::size_t i = 0; i < properties.size(); ++i) {
    Name name = classify(properties.name(i));
    auto once = [&](int slot, TextRef& into) {
      if (seen[slot])
        return false;
      seen[slot] = true;
      into = std::optional<std::string_view>(properties.value(i));
      return true;
    };
    switch (name) {
    case Name::summary:
      once(0, texts.summary);
      break;
    case Name::description:
      once(1, texts.description);
      break;
    case Name::location:
      once(2, texts.location);
      break;
    case Name::url:
      once(3, texts.url);
      break;
    case Name::organizer:
      if (once(4, texts.organizer))
        texts.organizerEmailParam = properties.param(i, "EMAIL");
      break;
    default:
      break;
    }
  }
  return texts;
}

// The template is defined in this file, so both property kinds are instantiated here.
template RecordTexts readTexts<ViewProperties>(const ViewProperties& properties);
template RecordTexts readTexts<OwnedProperties>(const OwnedProperties& properties);

Span RecordReader::readSpan(std::optional<Date> end, std::optional<Duration> length, const RawRecord& record) const {
  if (end) {
    if (!record.allDay)
      return Span::ofSeconds(std::max(0.0, *end - record.start));
    std::int64_t days = wholeDays(record.start, *end, record.tz).value_or(1);
    // For an all-day event, the span is whole days, at least one; an end equal to the start, or
    // unreadable days, gives 1.
    return Span::ofDays(std::max<std::int64_t>(days, 1), 0);
  }
  if (length) {
    if (!record.allDay)
      return Span::ofSeconds(static_cast<double>(length->days) * 86400 + static_cast<double>(length->seconds));
    bool empty = length->days == 0 && length->seconds == 0;
    // A zero duration on an all-day event counts as one day.
    return Span::ofDays(empty ? 1 : length->days, length->seconds);
  }
  // With neither an end nor a duration, an all-day event lasts one day and a timed one lasts zero.
  return record.allDay ? Span::ofDays(1, 0) : Span::ofSeconds(0);
}

template <typename Properties>
void RecordReader::readAddedAndExcluded(const Properties& properties, RawRecord& record) {
  const Calendar& eventZone = record.tz;
  // One EXDATE line may hold several values: date values go to exDays, times go to exTimes as
  // whole seconds.
  for (std::size_t index : exdates_) {
    readTimes(properties, index, eventZone);
    for (const TimeRead& read : reads_) {
      if (read.isDate)
        record.recurring().exDays.push_back(read.day);
      else
        record.recurring().exTimes.push_back(wholeSeconds(read.date));
    }
  }
  if (record.recurrence) {
    // The lists are sorted once, after all lines, for expand's binary searches. recurring()
    // creates recurrence data only when a value exists.
    sortUnique(record.recurrence->exDays);
    sortUnique(record.recurrence->exTimes);
  }
  // RDATEs stay unsorted and may repeat; expand's seen list skips the repeats.
  for (std::size_t index : rdates_) {
    readTimes(properties, index, eventZone);
    for (const TimeRead& read : reads_)
      record.recurring().rdates.push_back(read.date);
  }
}

template <typename Properties>
std::optional<RawRecord> RecordReader::read(const Properties& properties) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::array<std::size_t, static_cast<std::size_t>(Name::count)> first;
  first.fill(kNone);
  exdates_.clear();
  rdates_.clear();
  bool hasAttendee = false;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    Name name = classify(properties.name(i));
    if (name == Name::exdate)
      exdates_.push_back(i);
    else if (name == Name::rdate)
      rdates_.push_back(i);
    else if (name == Name::attendee)
      hasAttendee = true;
    else if (name != Name::other && first[static_cast<std::size_t>(name)] == kNone)
      first[static_cast<std::size_t>(name)] = i;
  }
  auto at = [&](Name name) { return first[static_cast<std::size_t>(name)]; };
  auto value = [&](Name name) -> std::optional<std::string_view> {
    std::size_t index = at(name);
    if (index == kNone)
      return std::nullopt;
    return properties.value(index);
  };

  std::size_t dtstart = at(Name::dtstart);
  if (dtstart == kNone)
    return std::nullopt;
  Calendar tzidZone = default_;
  readTimes(properties, dtstart, default_, &tzidZone);
  // A DTSTART that yields no time gives no record.
  if (reads_.empty())
    return std::nullopt;
  TimeRead start = reads_.front();
  RawRecord record(start.isDate ? default_ : zoneOf(start, default_, tzidZone));
  record.start = start.date;
  record.allDay = start.isDate;
  const Calendar& eventZone = record.tz;

  std::optional<Date> end;
  // DTEND wins over DUE, and only its first value counts. An end that reads nothing lets DURATION
  // decide.
  std::size_t endIndex = at(Name::dtend) != kNone ? at(Name::dtend) : at(Name::due);
  if (endIndex != kNone) {
    readTimes(properties, endIndex, default_);
    if (!reads_.empty())
      end = reads_.front().date;
  }
  std::optional<Duration> length;
  if (!end && at(Name::duration) != kNone)
    length = duration(properties.value(at(Name::duration)));
  record.span = readSpan(end, length, record);

  readAddedAndExcluded(properties, record);

  TextRef summary = value(Name::summary);
  std::string_view uid = trimSpaces(value(Name::uid).value_or(std::string_view()));
  // Without a UID, one is built from "no-uid-", the unescaped summary, "-" and the raw DTSTART
  // value. The result is built in the arena, which holds the text that record.uid views.
  if (uid.empty()) {
    arena_.begin("no-uid-");
    if (summary)
      arena_.append(unescape(*summary));
    arena_.append("-");
    arena_.append(properties.value(dtstart));
    uid = arena_.finish();
  }
  record.uid = uid;
  // When texts are not kept, they are read again later from the block's place in the text.
  if (keepTexts_)
    record.texts = std::make_unique<RecordTexts>(readTexts(properties));
  if (auto text = value(Name::rrule)) {
    // A rule that fails to parse is dropped, and the record then stands as a single event.
    if (auto rule = Rule::parse(*text, eventZone, default_))
      record.recurring().rule = std::move(rule);
  }
  if (auto status = value(Name::status))
    record.isCancelled = equalsUpper(trimSpaces(*status), "CANCELLED");
  if (std::size_t index = at(Name::recurrenceID); index != kNone) {
    Calendar recurrenceZone = eventZone;
    // A RECURRENCE-ID is read in the event's zone. A day number is kept only for date values,
    // which expand compares with local days.
    readTimes(properties, index, eventZone, &recurrenceZone);
    if (!reads_.empty()) {
      const TimeRead& read = reads_.front();
      record.recurring().recurrenceID = TimeValue{read.date, read.isDate, zoneOf(read, eventZone, recurrenceZone),
                                                  read.isDate ? std::optional<std::int64_t>(read.day) : std::nullopt};
    }
  }
  record.hasAttendee = hasAttendee;
  return record;
}

template std::optional<RawRecord> RecordReader::read<ViewProperties>(const ViewProperties& properties);
template std::optional<RawRecord> RecordReader::read<OwnedProperties>(const OwnedProperties& properties);

}  // namespace pondrel::ics
