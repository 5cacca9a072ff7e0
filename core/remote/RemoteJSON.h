#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Readers shared by the calendar parsers for the loosely typed values of service answers and
/// feeds. Apart from `pageObject` none of them fails: a missing value, a null and a value of
/// the wrong kind all read as absent, as empty or as the fallback. A value is passed as a
/// pointer, null meaning absent, which is what json::find gives for a missing or null key.
namespace pondrel::RemoteJSON {

/// The title of an event whose own title is blank.
inline constexpr std::string_view kUntitled = "Untitled meeting";

/// The top-level object of an answer body; none when the body is not JSON (invalid UTF-8
/// included) or its top level is anything but an object. That is the one way a page fails:
/// the service client answers it with an error of its own, so no reason travels with it.
std::optional<Json> pageObject(std::string_view body);

/// The objects of an array, in order; other elements are skipped. Empty for a non-array.
std::vector<const Json*> objects(const Json* value);

/// A text that is not blank, exactly as it came (untrimmed); absent for blank or non-text.
std::optional<std::string> string(const Json* value);

/// The trimmed text, or "Untitled meeting" when that is empty or the value is no text.
std::string title(const Json* value);

/// The same two readers for texts that do not come from JSON (feed properties); an absent
/// text reads like a missing value.
std::optional<std::string> string(std::optional<std::string_view> text);
std::string title(std::optional<std::string_view> text);

struct YearMonthDay {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  bool operator==(const YearMonthDay&) const = default;
};

/// A date written as year, month and day joined by dashes ("2024-05-06"), read from the
/// first 10 characters only. The numbers are not range-checked: calendar arithmetic carries
/// them over.
std::optional<YearMonthDay> ymd(std::string_view text);

/// The value under `key` when `object` is an object and the value is neither missing nor null.
const Json* member(const Json* object, std::string_view key);

/// A flag is set only by the JSON boolean true.
bool flag(const Json* object, std::string_view key);

/// The text under `key` as it came, blank or not; absent when missing or not a text.
std::optional<std::string_view> rawText(const Json* object, std::string_view key);

/// A reminder lead given in minutes, as whole seconds: the value must be a whole number of at
/// least 0 whose seconds fit the lead type; anything else is absent.
std::optional<int> minutesLead(const Json* minutes);

/// Event identifier shared by every calendar source: the calendar id, the item id and the
/// start in whole seconds since 1970 (fraction cut toward zero), joined by "|".
std::string eventID(std::string_view calendarID, std::string_view itemID, Date start);
/// The same id written over `into`, whose storage it reuses.
void assignEventID(std::string& into, std::string_view calendarID, std::string_view itemID, Date start);

}  // namespace pondrel::RemoteJSON
