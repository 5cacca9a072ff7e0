#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/ics/ICSEvents.h"
#include "core/ics/Rule.h"
#include "core/ics/Span.h"
#include "core/ics/TimeValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pondrel::ics {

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

/// Sorts `values` and drops repeats, as the record's excluded starts are kept.
void sortUnique(std::vector<std::int64_t>& values);

/// The record with its texts read out, as callers outside the reader see it.
Parsed toParsed(const RawRecord& raw, const RecordTexts& texts);

}  // namespace pondrel::ics
