#include "core/ics/ICSEvents.h"

#include "core/base/Text.h"
#include "core/ics/CivilDate.h"
#include "core/ics/ContentLines.h"
#include "core/ics/Duration.h"
#include "core/ics/ICSComponent.h"
#include "core/ics/ICSFeed.h"
#include "core/ics/ICSText.h"
#include "core/ics/TimeZoneID.h"
#include "core/links/MeetingLinkDetector.h"
#include "core/links/OrganizerAddress.h"
#include "core/remote/RemoteJSON.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace pondrel::ics {

namespace {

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

constexpr std::array<std::string_view, 16> kNames{
    "DTSTART", "DTEND",    "DUE",           "DURATION",  "SUMMARY", "UID",   "URL",   "RRULE",
    "STATUS",  "DESCRIPTION", "LOCATION", "RECURRENCE-ID", "ORGANIZER", "EXDATE", "RDATE", "ATTENDEE"};

Name classify(std::string_view name) {
  // Most lines of a feed are none of these; their length and first letter rule them out.
  if (name.size() < 3 || name.size() > 13)
    return Name::other;
  char first = static_cast<char>(name.front() & ~0x20);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i].size() == name.size() && kNames[i].front() == first && equalsUpper(name, kNames[i]))
      return static_cast<Name>(i);
  }
  return Name::other;
}

/// The properties of one block as the line reader gives them.
struct ViewProperties {
  const PropertyView* items;
  std::size_t count;
  std::size_t size() const { return count; }
  std::string_view name(std::size_t i) const { return items[i].name; }
  std::string_view value(std::size_t i) const { return items[i].value; }
  std::optional<std::string_view> param(std::size_t i, std::string_view upperName) const {
    return items[i].param(upperName);
  }
  void params(std::size_t i, std::string_view upperA, std::optional<std::string_view>& a, std::string_view upperB,
              std::optional<std::string_view>& b) const {
    items[i].params(upperA, a, upperB, b);
  }
};

/// Properties handed in by a caller.
struct OwnedProperties {
  const std::vector<Property>& items;
  std::size_t size() const { return items.size(); }
  std::string_view name(std::size_t i) const { return items[i].name; }
  std::string_view value(std::size_t i) const { return items[i].value; }
  std::optional<std::string_view> param(std::size_t i, std::string_view upperName) const {
    auto found = items[i].params.find(std::string(upperName));
    if (found == items[i].params.end())
      return std::nullopt;
    return std::string_view(found->second);
  }
  void params(std::size_t i, std::string_view upperA, std::optional<std::string_view>& a, std::string_view upperB,
              std::optional<std::string_view>& b) const {
    a = param(i, upperA);
    b = param(i, upperB);
  }
};

/// A property value as a view into the feed (or the caller's properties); absent when it
/// points nowhere. Half the size of an optional view, which adds up over a large feed.
struct TextRef {
  std::string_view text;
  TextRef() = default;
  TextRef(std::optional<std::string_view> value) : text(value.value_or(std::string_view())) {}
  explicit operator bool() const { return text.data() != nullptr; }
  std::string_view operator*() const { return text; }
  std::optional<std::string_view> optional() const {
    return *this ? std::optional<std::string_view>(text) : std::nullopt;
  }
};

/// What only recurring, excluded or separately sent events have.
struct Recurrence {
  std::optional<Rule> rule;
  std::vector<std::int64_t> exTimes;
  std::vector<std::int64_t> exDays;
  std::vector<Date> rdates;
  std::optional<TimeValue> recurrenceID;
};

/// The texts of a VEVENT that only its meetings' shared fields need.
struct RecordTexts {
  TextRef summary;
  TextRef description;
  TextRef location;
  TextRef url;
  TextRef organizer;
  TextRef organizerEmailParam;
};

/// One VEVENT with its texts still as views, kept small: a feed holds thousands.
struct RawRecord {
  explicit RawRecord(Calendar zone) : tz(std::move(zone)) {}

  std::string_view uid;
  /// The texts, when the record keeps them; a feed kept for many windows keeps instead where
  /// the block's lines lie in its text and reads them again for the few records a window
  /// shows, so that neither the views nor the joined folded lines stay for every record.
  std::unique_ptr<RecordTexts> texts;
  std::uint32_t blockStart = 0;
  std::uint32_t blockLength = 0;
  bool isCancelled = false;
  bool allDay = false;
  bool hasAttendee = false;
  Date start;
  Calendar tz;
  Span span;
  std::unique_ptr<Recurrence> recurrence;

  Recurrence& recurring() {
    if (!recurrence)
      recurrence = std::make_unique<Recurrence>();
    return *recurrence;
  }
  const Rule* rule() const { return recurrence && recurrence->rule ? &*recurrence->rule : nullptr; }
  const std::vector<std::int64_t>& exTimes() const { return recurrence ? recurrence->exTimes : kNoNumbers; }
  const std::vector<std::int64_t>& exDays() const { return recurrence ? recurrence->exDays : kNoNumbers; }
  const std::vector<Date>& rdates() const { return recurrence ? recurrence->rdates : kNoDates; }
  const TimeValue* recurrenceID() const {
    return recurrence && recurrence->recurrenceID ? &*recurrence->recurrenceID : nullptr;
  }

  static inline const std::vector<std::int64_t> kNoNumbers;
  static inline const std::vector<Date> kNoDates;
};

void sortUnique(std::vector<std::int64_t>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

bool contains(const std::vector<std::int64_t>& sorted, std::int64_t value) {
  return std::binary_search(sorted.begin(), sorted.end(), value);
}

/// Whole calendar days from `start` to `end` in the zone, counted toward zero.
std::optional<std::int64_t> wholeDays(Date start, Date end, const Calendar& zone) {
  LocalDateTime from = zone.components(start);
  std::int64_t days = localDay(end, zone) - daysFromCivil(from.year, from.month, from.day);
  std::optional<Date> shifted = zone.checkedDate(from.year, from.month, from.day + days, from.hour, from.minute, from.second);
  if (!shifted)
    return std::nullopt;
  if (days > 0 && *shifted > end)
    --days;
  else if (days < 0 && *shifted < end)
    ++days;
  return days;
}

/// The first SUMMARY, DESCRIPTION, LOCATION, URL and ORGANIZER of a block's properties.
template <typename Properties>
RecordTexts readTexts(const Properties& properties) {
  RecordTexts texts;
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

/// Reads event blocks into records, sharing its zone lookups and scratch space across them.
class RecordReader {
public:
  RecordReader(const Calendar& defaultTZ, Arena& arena, bool keepTexts = true)
      : default_(defaultTZ), arena_(arena), keepTexts_(keepTexts) {}

  template <typename Properties>
  std::optional<RawRecord> read(const Properties& properties);

private:
  template <typename Properties>
  void readTimes(const Properties& properties, std::size_t index, const Calendar& defaultZone,
                 Calendar* tzidZone = nullptr) {
    std::optional<std::string_view> tzid;
    std::optional<std::string_view> valueType;
    properties.params(index, "TZID", tzid, "VALUE", valueType);
    readTimeValues(properties.value(index), tzid, valueType, defaultZone, zones_, reads_, tzidZone);
  }
  Span readSpan(std::optional<Date> end, std::optional<Duration> length, const RawRecord& record) const;
  const Calendar& zoneOf(const TimeRead& read, const Calendar& defaultZone, const Calendar& tzidZone) const {
    switch (read.zone) {
    case ReadZone::defaultZone:
      return defaultZone;
    case ReadZone::utc:
      return zones_.utc();
    case ReadZone::tzid:
      return tzidZone;
    }
    return defaultZone;
  }

  const Calendar& default_;
  Arena& arena_;
  bool keepTexts_;
  ZoneCache zones_;
  std::vector<TimeRead> reads_;
  std::vector<std::size_t> exdates_;
  std::vector<std::size_t> rdates_;
};

Span RecordReader::readSpan(std::optional<Date> end, std::optional<Duration> length, const RawRecord& record) const {
  if (end) {
    if (!record.allDay)
      return Span::ofSeconds(std::max(0.0, *end - record.start));
    std::int64_t days = wholeDays(record.start, *end, record.tz).value_or(1);
    return Span::ofDays(std::max<std::int64_t>(days, 1), 0);
  }
  if (length) {
    if (!record.allDay)
      return Span::ofSeconds(static_cast<double>(length->days) * 86400 + static_cast<double>(length->seconds));
    bool empty = length->days == 0 && length->seconds == 0;
    return Span::ofDays(empty ? 1 : length->days, length->seconds);
  }
  return record.allDay ? Span::ofDays(1, 0) : Span::ofSeconds(0);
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
  if (reads_.empty())
    return std::nullopt;
  TimeRead start = reads_.front();
  RawRecord record(start.isDate ? default_ : zoneOf(start, default_, tzidZone));
  record.start = start.date;
  record.allDay = start.isDate;
  const Calendar& eventZone = record.tz;

  std::optional<Date> end;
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
    sortUnique(record.recurrence->exDays);
    sortUnique(record.recurrence->exTimes);
  }
  for (std::size_t index : rdates_) {
    readTimes(properties, index, eventZone);
    for (const TimeRead& read : reads_)
      record.recurring().rdates.push_back(read.date);
  }

  TextRef summary = value(Name::summary);
  std::string_view uid = trimSpaces(value(Name::uid).value_or(std::string_view()));
  if (uid.empty()) {
    arena_.begin("no-uid-");
    if (summary)
      arena_.append(unescape(*summary));
    arena_.append("-");
    arena_.append(properties.value(dtstart));
    uid = arena_.finish();
  }
  record.uid = uid;
  if (keepTexts_)
    record.texts = std::make_unique<RecordTexts>(readTexts(properties));
  if (auto text = value(Name::rrule)) {
    if (auto rule = Rule::parse(*text, eventZone, default_))
      record.recurring().rule = std::move(rule);
  }
  if (auto status = value(Name::status))
    record.isCancelled = equalsUpper(trimSpaces(*status), "CANCELLED");
  if (std::size_t index = at(Name::recurrenceID); index != kNone) {
    Calendar recurrenceZone = eventZone;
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

std::optional<std::string> organizerEmail(const RecordTexts& texts) {
  if (!texts.organizer)
    return std::nullopt;
  if (auto email = OrganizerAddress::clean(std::string(*texts.organizer)))
    return email;
  if (!texts.organizerEmailParam)
    return std::nullopt;
  return OrganizerAddress::clean(std::string(*texts.organizerEmailParam));
}

Parsed toParsed(const RawRecord& raw, const RecordTexts& texts) {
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

/// A list that grows in blocks and never moves what it holds, so a large feed costs neither
/// copies on growth nor an allocation per item.
template <typename T>
class BlockList {
public:
  void push_back(T value) {
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
    }
    blocks_.back().push_back(std::move(value));
    ++size_;
  }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  std::size_t size() const { return size_; }

private:
  static constexpr std::size_t kBlock = 256;
  std::vector<std::vector<T>> blocks_;
  std::size_t size_ = 0;
};

/// One read of a feed: its records, and their expansion into occurrences.
class FeedReader {
public:
  /// With `keepProperties` every block's properties stay, and with them every record's
  /// texts; without, only what expansion needs stays, and the lines read for one block are
  /// dropped before the next.
  FeedReader(std::string_view text, const Calendar& defaultTZ, bool keepProperties) : text_(text) {
    Arena lineArena;
    Arena& lines = keepProperties ? arena_ : lineArena;
    RecordReader reader(defaultTZ, arena_, keepProperties);
    forEachEvent(text, lines, [&](const std::vector<PropertyView>& block) {
      ViewProperties properties{block.data(), block.size()};
      std::optional<RawRecord> record = reader.read(properties);
      if (!record) {
        lineArena.clear();
        return;
      }
      if (keepProperties) {
        ranges_.emplace_back(properties_.size(), block.size());
        for (const PropertyView& property : block)
          properties_.push_back(property);
      } else {
        record->uid = kept(record->uid);
        if (!locateBlock(*record, block)) {
          RecordTexts texts = readTexts(properties);
          for (TextRef* ref : {&texts.summary, &texts.description, &texts.location, &texts.url, &texts.organizer,
                               &texts.organizerEmailParam}) {
            if (*ref)
              ref->text = kept(ref->text);
          }
          record->texts = std::make_unique<RecordTexts>(texts);
        }
        lineArena.clear();
      }
      records_.push_back(std::move(*record));
    });
  }

  const BlockList<RawRecord>& records() const { return records_; }
  const BlockList<PropertyView>& properties() const { return properties_; }
  /// Where record `index`'s properties lie in `properties()`: first and count.
  std::pair<std::size_t, std::size_t> propertyRange(std::size_t index) const { return ranges_[index]; }

  /// A record's texts: those it kept, or read again from its block; views into the text or
  /// into `scratch`, valid until `scratch` is cleared.
  RecordTexts textsOf(const RawRecord& record, Arena& scratch) const {
    if (record.texts)
      return *record.texts;
    std::vector<PropertyView> own;
    LineReader reader(text_.substr(record.blockStart, record.blockLength), scratch);
    // The same nesting rule as the first read: components inside the event are skipped.
    std::int64_t depth = 0;
    std::string_view line;
    while (reader.next(line)) {
      std::optional<PropertyView> view = parseLine(line);
      if (!view)
        continue;
      if (view->is("BEGIN"))
        ++depth;
      else if (view->is("END"))
        depth = std::max<std::int64_t>(depth - 1, 0);
      else if (depth == 0)
        own.push_back(*view);
    }
    return readTexts(ViewProperties{own.data(), own.size()});
  }

  /// Calls `emit(recordIndex, start, end)` for every occurrence in [from, to), record by
  /// record in file order, and stops at the meeting cap; `emit` answers how many
  /// occurrences have been kept so far.
  template <typename Emit>
  void expand(Date from, Date to, Emit emit) const;

private:
  bool inText(std::string_view view) const {
    return view.data() >= text_.data() && view.data() + view.size() <= text_.data() + text_.size();
  }
  /// A view that lives as long as the reader: into the text, or copied into the arena.
  std::string_view kept(std::string_view view) {
    if (view.empty() || inText(view))
      return view;
    arena_.begin(view);
    return arena_.finish();
  }
  /// Notes where the block's own lines lie in the text, from its first property's line to
  /// its last one's end; false when that cannot be read again as it was (a folded first or
  /// last line, a range that would start with a byte-order mark, a text too long to point into).
  bool locateBlock(RawRecord& record, const std::vector<PropertyView>& block) const {
    if (block.empty() || text_.size() > std::numeric_limits<std::uint32_t>::max())
      return false;
    std::string_view first = block.front().head;
    std::string_view last = block.back().value;
    if (!inText(first) || !inText(last) || last.data() + last.size() < first.data())
      return false;
    auto start = static_cast<std::size_t>(first.data() - text_.data());
    auto end = static_cast<std::size_t>(last.data() + last.size() - text_.data());
    if (text_.substr(start, 3) == "\xEF\xBB\xBF")
      return false;
    record.blockStart = static_cast<std::uint32_t>(start);
    record.blockLength = static_cast<std::uint32_t>(end - start);
    return true;
  }

  std::string_view text_;
  Arena arena_;
  BlockList<RawRecord> records_;
  BlockList<PropertyView> properties_;
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
};

struct Replaced {
  std::vector<std::int64_t> times;
  std::vector<std::int64_t> days;
};

Date endOf(const RawRecord& record, Date start) {
  if (record.span.kind == Span::Kind::seconds)
    return start + record.span.seconds;
  LocalDateTime local = record.tz.components(start);
  std::optional<Date> shifted =
      record.tz.checkedDate(local.year, local.month, local.day + record.span.days, local.hour, local.minute, local.second);
  Date end = shifted ? *shifted : start + static_cast<double>(record.span.days) * 86400;
  return end + static_cast<double>(record.span.extraSeconds);
}

double spanSeconds(const Span& span) {
  if (span.kind == Span::Kind::seconds)
    return span.seconds;
  return static_cast<double>(span.days) * 86400 + static_cast<double>(span.extraSeconds) + 3600;
}

template <typename Emit>
void FeedReader::expand(Date from, Date to, Emit emit) const {
  std::unordered_map<std::string_view, Replaced> replaced;
  for (std::size_t index = 0; index < records_.size(); ++index) {
    const RawRecord& record = records_[index];
    const TimeValue* recurrenceID = record.recurrenceID();
    if (!recurrenceID)
      continue;
    Replaced& entry = replaced[record.uid];
    if (recurrenceID->isDate)
      entry.days.push_back(recurrenceID->day.value_or(0));
    else
      entry.times.push_back(wholeSeconds(recurrenceID->date));
  }
  for (auto& [uid, entry] : replaced) {
    sortUnique(entry.times);
    sortUnique(entry.days);
  }

  auto inWindow = [&](Date start, Date end) { return start < to && (end > from || start >= from); };
  std::int64_t budget = kPeriodBudgetPerFeed;
  std::size_t kept = 0;
  // The starts a record has given already, ascending; one list serves every record, so
  // candidates cost no allocation each.
  std::vector<std::int64_t> seen;
  for (std::size_t index = 0; index < records_.size(); ++index) {
    const RawRecord& record = records_[index];
    if (record.isCancelled)
      continue;
    if (record.recurrenceID()) {
      Date end = endOf(record, record.start);
      if (inWindow(record.start, end))
        kept = emit(index, record.start, end);
      continue;
    }
    const Replaced* replacedHere = nullptr;
    if (auto found = replaced.find(record.uid); found != replaced.end())
      replacedHere = &found->second;
    const std::vector<std::int64_t>& exTimes = record.exTimes();
    const std::vector<std::int64_t>& exDays = record.exDays();
    const std::vector<Date>& rdates = record.rdates();
    const Rule* rule = record.rule();
    bool checkDays = !exDays.empty() || (replacedHere && !replacedHere->days.empty());
    bool manyCandidates = rule || !rdates.empty();
    seen.clear();
    auto firstTime = [&](std::int64_t t) {
      auto at = std::lower_bound(seen.begin(), seen.end(), t);
      if (at != seen.end() && *at == t)
        return false;
      seen.insert(at, t);
      return true;
    };

    // Answers whether the record's remaining candidates are still wanted.
    auto consider = [&](Date start) {
      std::int64_t t = wholeSeconds(start);
      if (manyCandidates && !firstTime(t))
        return true;
      if (contains(exTimes, t) || (replacedHere && contains(replacedHere->times, t)))
        return true;
      if (checkDays) {
        std::int64_t day = localDay(start, record.tz);
        if (contains(exDays, day) || (replacedHere && contains(replacedHere->days, day)))
          return true;
      }
      Date end = endOf(record, start);
      if (inWindow(start, end))
        kept = emit(index, start, end);
      return kept < kMaxEvents;
    };

    bool more = consider(record.start);
    for (std::size_t i = 0; more && i < rdates.size(); ++i)
      more = consider(rdates[i]);
    if (more && rule) {
      std::vector<Date> starts = generate(*rule, record.start, record.allDay, record.tz, from, to,
                                                spanSeconds(record.span), budget);
      for (std::size_t i = 0; more && i < starts.size(); ++i)
        more = consider(starts[i]);
    }
    if (kept >= kMaxEvents)
      break;
  }
}

struct FoundOccurrence {
  std::size_t record;
  Date start;
  Date end;
};

/// The fields every occurrence of a record shares.
MeetingEvent meetingTemplate(const RawRecord& raw, const RecordTexts& texts, const CalendarInfo& calendar) {
  Parsed parsed = toParsed(raw, texts);
  MeetingEvent meeting;
  meeting.title = RemoteJSON::title(parsed.summary);
  meeting.isAllDay = parsed.allDay;
  meeting.calendarID = calendar.id;
  meeting.calendarName = calendar.title;
  meeting.calendarColorHex = calendar.colorHex;
  meeting.location = RemoteJSON::string(parsed.location);
  meeting.notes = RemoteJSON::string(parsed.notes);
  meeting.url = parsed.url;
  meeting.attendeeStatus = AttendeeStatus::none;
  meeting.hasOtherPeople = parsed.hasAttendee;
  meeting.joinLink = MeetingLinkDetector::detect({meeting.location, meeting.notes}, meeting.url);
  meeting.isReminder = false;
  meeting.organizerEmail = parsed.organizerEmail;
  return meeting;
}

}  // namespace

std::vector<std::vector<Property>> rawEvents(std::string_view text) {
  Arena arena;
  std::vector<std::vector<Property>> events;
  forEachEvent(text, arena, [&](const std::vector<PropertyView>& views) {
    std::vector<Property> properties;
    properties.reserve(views.size());
    for (const PropertyView& view : views)
      properties.push_back(toProperty(view));
    events.push_back(std::move(properties));
  });
  return events;
}

std::optional<std::string> calendarName(std::string_view text) {
  Arena arena;
  LineReader reader(text, arena);
  std::string_view line;
  while (reader.next(line)) {
    std::optional<PropertyView> view = parseLine(line);
    if (!view || !view->is("X-WR-CALNAME"))
      continue;
    std::string name = text::trimmed(unescape(view->value));
    if (!name.empty())
      return name;
  }
  return std::nullopt;
}

std::optional<Parsed> parse(const std::vector<Property>& properties, const Calendar& defaultTZ) {
  Arena arena;
  RecordReader reader(defaultTZ, arena);
  std::optional<RawRecord> record = reader.read(OwnedProperties{properties});
  if (!record)
    return std::nullopt;
  return toParsed(*record, *record->texts);
}

namespace {

/// Hands `visit` the meetings of a read feed that touch the window [from, to), sorted by
/// start and id, one at a time: the same object is filled anew for each, so a window of
/// thousands of occurrences neither holds them all nor allocates for each one.
/// `prepare` learns their number first.
template <typename Prepare, typename Visit>
void visitMeetings(const FeedReader& feed, const CalendarInfo& calendar, Date from, Date to, Prepare prepare,
                   Visit visit) {
  if (!(from < to))
    return;
  std::vector<FoundOccurrence> found;
  feed.expand(from, to, [&](std::size_t index, Date start, Date end) {
    found.push_back(FoundOccurrence{index, start, end});
    return found.size();
  });
  std::stable_sort(found.begin(), found.end(),
                   [](const FoundOccurrence& a, const FoundOccurrence& b) { return a.start < b.start; });
  // Equal starts are ordered by id; only they need their ids made before the meetings are.
  auto idOf = [&](const FoundOccurrence& occurrence) {
    return RemoteJSON::eventID(calendar.id, feed.records()[occurrence.record].uid, occurrence.start);
  };
  std::vector<std::pair<std::string, FoundOccurrence>> tied;
  for (std::size_t first = 0; first < found.size();) {
    std::size_t last = first + 1;
    while (last < found.size() && found[last].start == found[first].start)
      ++last;
    if (last - first > 1) {
      tied.clear();
      for (std::size_t i = first; i < last; ++i)
        tied.emplace_back(idOf(found[i]), found[i]);
      std::stable_sort(tied.begin(), tied.end(),
                       [](const auto& a, const auto& b) { return text::codePointLess(a.first, b.first); });
      for (std::size_t i = first; i < last; ++i)
        found[i] = tied[i - first].second;
    }
    first = last;
  }

  // A record's shared fields are worked out once, and kept only while more of its
  // occurrences are to come.
  std::vector<std::uint32_t> remaining(feed.records().size());
  for (const FoundOccurrence& occurrence : found)
    ++remaining[occurrence.record];
  prepare(found.size());
  std::unordered_map<std::size_t, MeetingEvent> templates;
  Arena scratch;
  auto made = [&](const RawRecord& record) {
    MeetingEvent shared = meetingTemplate(record, feed.textsOf(record, scratch), calendar);
    scratch.clear();
    return shared;
  };
  MeetingEvent meeting;
  for (const FoundOccurrence& occurrence : found) {
    const RawRecord& record = feed.records()[occurrence.record];
    std::uint32_t& left = remaining[occurrence.record];
    auto kept = templates.find(occurrence.record);
    if (kept != templates.end()) {
      meeting = kept->second;
    } else if (left > 1) {
      meeting = templates.emplace(occurrence.record, made(record)).first->second;
    } else {
      meeting = made(record);
    }
    if (--left == 0 && kept != templates.end())
      templates.erase(kept);
    RemoteJSON::assignEventID(meeting.id, calendar.id, record.uid, occurrence.start);
    meeting.start = occurrence.start;
    meeting.end = occurrence.end;
    visit(static_cast<const MeetingEvent&>(meeting));
  }
}

/// The meetings of a read feed that touch the window [from, to), sorted by start and id.
std::vector<MeetingEvent> meetingsOf(const FeedReader& feed, const CalendarInfo& calendar, Date from, Date to) {
  std::vector<MeetingEvent> meetings;
  visitMeetings(
      feed, calendar, from, to, [&](std::size_t count) { meetings.reserve(count); },
      [&](const MeetingEvent& meeting) { meetings.push_back(meeting); });
  return meetings;
}

}  // namespace

std::vector<MeetingEvent> events(std::string_view text, const CalendarInfo& calendar, Date from, Date to,
                                 const Calendar& defaultTimeZone) {
  if (!(from < to))
    return {};
  return meetingsOf(FeedReader(text, defaultTimeZone, false), calendar, from, to);
}

void eachEvent(std::string_view text, const CalendarInfo& calendar, Date from, Date to, const Calendar& defaultTimeZone,
               const std::function<void(const MeetingEvent&)>& visit) {
  if (!(from < to))
    return;
  visitMeetings(FeedReader(text, defaultTimeZone, false), calendar, from, to, [](std::size_t) {}, visit);
}

std::vector<RecordOccurrences> occurrences(std::string_view text, Date from, Date to, const Calendar& defaultTimeZone) {
  std::vector<RecordOccurrences> result;
  if (!(from < to))
    return result;
  FeedReader feed(text, defaultTimeZone, true);
  std::size_t currentIndex = std::numeric_limits<std::size_t>::max();
  std::size_t total = 0;
  feed.expand(from, to, [&](std::size_t index, Date start, Date end) {
    if (index != currentIndex) {
      const RawRecord& record = feed.records()[index];
      auto [first, count] = feed.propertyRange(index);
      std::vector<Property> properties;
      properties.reserve(count);
      for (std::size_t i = 0; i < count; ++i)
        properties.push_back(toProperty(feed.properties()[first + i]));
      result.push_back(RecordOccurrences{std::move(properties), toParsed(record, *record.texts), {}});
      currentIndex = index;
    }
    result.back().occurrences.push_back(Occurrence{start, end});
    return ++total;
  });
  return result;
}

}  // namespace pondrel::ics

namespace pondrel {

struct ICSFeed::Records {
  Records(std::string_view text, const Calendar& defaultTimeZone) : reader(text, defaultTimeZone, false) {}
  ics::FeedReader reader;
};

ICSFeed::ICSFeed(std::shared_ptr<const std::string> text, const Calendar& defaultTimeZone)
    : text_(text ? std::move(text) : std::make_shared<const std::string>()),
      records_(std::make_unique<const Records>(*text_, defaultTimeZone)) {}

ICSFeed::~ICSFeed() = default;

std::vector<MeetingEvent> ICSFeed::events(const CalendarInfo& calendar, Date from, Date to) const {
  return ics::meetingsOf(records_->reader, calendar, from, to);
}

}  // namespace pondrel
