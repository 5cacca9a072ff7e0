/*
 * Turns a feed's records into occurrences within a window. A first pass collects, per UID, the
 * starts that separately sent instances (those with a RECURRENCE-ID) replace, split into exact
 * times and whole local days. The second pass emits each such instance at its own start. Every
 * other record tries its own start, then its RDATEs, then the rule's starts, skipping repeats,
 * excluded starts and replaced ones. The sink's running count stops the whole walk at kMaxEvents.
 */
#include "core/ics/RecordExpansion.h"

#include "core/ics/CivilDate.h"
#include "core/ics/Rule.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pondrel::ics {

namespace {

bool contains(const std::vector<std::int64_t>& sorted, std::int64_t value) {
  return std::binary_search(sorted.begin(), sorted.end(), value);
}

struct Replaced {
  std::vector<std::int64_t> times;
  std::vector<std::int64_t> days;
};

// A seconds span is added directly. A day span moves the local date by its day count while keeping
// the wall time. When checkedDate gives none, it falls back to 86400 seconds a day, then adds the
// extra seconds.
Date endOf(const RawRecord& record, Date start) {
  if (record.span.kind == Span::Kind::seconds)
    return start + record.span.seconds;
  LocalDateTime local = record.tz.components(start);
  std::optional<Date> shifted = record.tz.checkedDate(local.year, local.month, local.day + record.span.days, local.hour,
                                                      local.minute, local.second);
  Date end = shifted ? *shifted : start + static_cast<double>(record.span.days) * 86400;
  return end + static_cast<double>(record.span.extraSeconds);
}

double spanSeconds(const Span& span) {
  if (span.kind == Span::Kind::seconds)
    return span.seconds;
  // Day spans are estimated as 86400 a day plus the extra seconds plus one hour, so a one-day span
  // gives 90000.
  return static_cast<double>(span.days) * 86400 + static_cast<double>(span.extraSeconds) + 3600;
}

}  // namespace

void expand(const BlockList<RawRecord>& records, Date from, Date to, const OccurrenceSink& emit) {
  std::unordered_map<std::string_view, Replaced> replaced;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const RawRecord& record = records[index];
    const TimeValue* recurrenceID = record.recurrenceID();
    if (!recurrenceID)
      continue;
    // Cancelled instances are collected here too, so a cancelled instance still removes its start
    // from the series.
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

  // A zero-length event exactly at from is kept: start = end = from passes through the second
  // test.
  auto inWindow = [&](Date start, Date end) { return start < to && (end > from || start >= from); };
  std::int64_t budget = kPeriodBudgetPerFeed;
  std::size_t kept = 0;
  // The starts a record has given already, ascending; one list serves every record, so
  // candidates cost no allocation each.
  std::vector<std::int64_t> seen;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const RawRecord& record = records[index];
    if (record.isCancelled)
      continue;
    // A replacing instance is emitted at its own start and is not checked against exclusions.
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
    // A record with a single candidate skips the repeat check and its list upkeep.
    bool manyCandidates = rule || !rdates.empty();
    seen.clear();
    auto firstTime = [&](std::int64_t t) {
      auto at = std::lower_bound(seen.begin(), seen.end(), t);
      if (at != seen.end() && *at == t)
        return false;
      // Inserting at the lower bound keeps seen ascending for later binary searches.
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
        // Date exclusions are compared by the start's local day in the record's zone.
        if (contains(exDays, day) || (replacedHere && contains(replacedHere->days, day)))
          return true;
      }
      Date end = endOf(record, start);
      if (inWindow(start, end))
        kept = emit(index, start, end);
      // false ends this record's candidates; the cap check after the loops then ends all records.
      return kept < kMaxEvents;
    };

    bool more = consider(record.start);
    for (std::size_t i = 0; more && i < rdates.size(); ++i)
      more = consider(rdates[i]);
    if (more && rule) {
      // Rule starts are generated only for the window, with the span estimate and the feed's
      // shared budget.
      std::vector<Date> starts =
          generate(*rule, record.start, record.allDay, record.tz, from, to, spanSeconds(record.span), budget);
      for (std::size_t i = 0; more && i < starts.size(); ++i)
        more = consider(starts[i]);
    }
    if (kept >= kMaxEvents)
      break;
  }
}

}  // namespace pondrel::ics
