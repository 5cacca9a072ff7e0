/*
 * Gives two property sources one read interface (size, name, value, param and params):
 * `ViewProperties` wraps the line reader's views and `OwnedProperties` wraps a caller's `Property`
 * vector, so the templated `readTexts` and `RecordReader::read` work with either. `RecordReader`
 * holds the default zone, an arena and the keep-texts flag, plus scratch that each call to `read`
 * reuses: a zone cache, the time reads and the EXDATE and RDATE index lists. `readTimes` gathers a
 * property's TZID and VALUE parameters and fills `reads_`. `zoneOf` then maps each read back to
 * the calendar it was read in.
 */
#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/ics/ContentLines.h"
#include "core/ics/Duration.h"
#include "core/ics/Property.h"
#include "core/ics/RawRecord.h"
#include "core/ics/Span.h"
#include "core/ics/TimeValue.h"
#include "core/ics/TimeZoneID.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace pondrel::ics {

/// The properties of one block as the line reader gives them.
struct ViewProperties {
  // Borrowed, not owned: `count` views start here, and they must outlive this struct.
  const PropertyView* items;
  std::size_t count;
  std::size_t size() const { return count; }
  std::string_view name(std::size_t i) const { return items[i].name; }
  std::string_view value(std::size_t i) const { return items[i].value; }
  // Parameter names are looked up in upper case, so callers must pass them upper-cased.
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
    // Each lookup builds a `std::string` key from the view.
    auto found = items[i].params.find(std::string(upperName));
    if (found == items[i].params.end())
      return std::nullopt;
    // The view points into the caller's `Property`, so it stays valid only while that vector is
    // alive and unchanged.
    return std::string_view(found->second);
  }
  void params(std::size_t i, std::string_view upperA, std::optional<std::string_view>& a, std::string_view upperB,
              std::optional<std::string_view>& b) const {
    // Two separate lookups, giving the same result as the views' single combined call.
    a = param(i, upperA);
    b = param(i, upperB);
  }
};

/// The first SUMMARY, DESCRIPTION, LOCATION, URL and ORGANIZER of a block's properties; made
/// for `ViewProperties` and `OwnedProperties`.
template <typename Properties>
RecordTexts readTexts(const Properties& properties);

/// Reads event blocks into records, sharing its zone lookups and scratch space across them.
class RecordReader {
public:
  // The default zone and the arena are held by reference and must outlive the reader.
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
    // `readTimeValues` clears `reads_` before filling it, so the previous property's reads are
    // gone after this call.
    readTimeValues(properties.value(index), tzid, valueType, defaultZone, zones_, reads_, tzidZone);
  }
  /// The EXDATE and RDATE starts, read in the event's own zone.
  template <typename Properties>
  void readAddedAndExcluded(const Properties& properties, RawRecord& record);
  Span readSpan(std::optional<Date> end, std::optional<Duration> length, const RawRecord& record) const;
  // `tzidZone` only means something when `readTimes` filled it for the same property as `read`.
  const Calendar& zoneOf(const TimeRead& read, const Calendar& defaultZone, const Calendar& tzidZone) const {
    switch (read.zone) {
    case ReadZone::defaultZone:
      return defaultZone;
    case ReadZone::utc:
      return zones_.utc();
    case ReadZone::tzid:
      return tzidZone;
    }
    // Reached only if `read.zone` holds a value outside the three enumerators.
    return defaultZone;
  }

  const Calendar& default_;
  Arena& arena_;
  bool keepTexts_;
  // The zone cache, `reads_`, `exdates_` and `rdates_` are scratch kept between blocks, which
  // saves repeated zone lookups and allocations.
  ZoneCache zones_;
  std::vector<TimeRead> reads_;
  std::vector<std::size_t> exdates_;
  std::vector<std::size_t> rdates_;
};

}  // namespace pondrel::ics
