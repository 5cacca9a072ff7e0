/*
 * Null-safe helpers over parsed JSON that the calendar parsers chain together. Lookups return null
 * or none for any missing or mistyped value, blank texts count as absent, and titles fall back to
 * kUntitled. It also reads date prefixes and reminder minutes, and builds event ids.
 */
#include "core/remote/RemoteJSON.h"

#include "core/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pondrel::RemoteJSON {

namespace {

// A whole base-10 number with at most one leading plus sign, fitting 64 bits.
std::optional<std::int64_t> unsignedInteger(std::string_view piece) {
  // A single plus is allowed, while "++1" and "-1" give none; values beyond 64 bits fail in
  // from_chars.
  if (!piece.empty() && piece.front() == '+')
    piece.remove_prefix(1);
  if (piece.empty() || piece.front() == '-' || piece.front() == '+')
    return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (error != std::errc() || end != piece.data() + piece.size())
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<Json> pageObject(std::string_view body) {
  auto value = json::parse(body);
  if (!value || !value->is_object())
    return std::nullopt;
  return value;
}

std::vector<const Json*> objects(const Json* value) {
  std::vector<const Json*> result;
  // A non-array value gives an empty list and non-object elements are skipped, so callers can
  // iterate without type checks.
  if (!value || !value->is_array())
    return result;
  for (const Json& element : *value)
    if (element.is_object())
      result.push_back(&element);
  // The pointers point into value and stay valid only as long as it does.
  return result;
}

std::optional<std::string> string(std::optional<std::string_view> text) {
  // Blank text counts as absent, so callers can chain value_or fallbacks.
  if (!text || text::isBlank(*text))
    return std::nullopt;
  return std::string(*text);
}

std::string title(std::optional<std::string_view> text) {
  std::string trimmed = text ? text::trimmed(*text) : std::string();
  // A missing or blank title becomes kUntitled, and any other title is trimmed.
  if (trimmed.empty())
    return std::string(kUntitled);
  return trimmed;
}

std::optional<std::string> string(const Json* value) {
  if (!value || !value->is_string())
    return std::nullopt;
  return string(std::string_view(value->get_ref<const std::string&>()));
}

std::string title(const Json* value) {
  if (!value || !value->is_string())
    return std::string(kUntitled);
  return title(std::string_view(value->get_ref<const std::string&>()));
}

std::optional<YearMonthDay> ymd(std::string_view text) {
  // Only the first ten characters are read, so "2024-05-06T09:00" reads as 2024-05-06. Empty
  // pieces are skipped, more than three numbers give none, and ranges are not checked.
  std::string head = text::prefix(text, 10);
  std::int64_t numbers[3] = {};
  std::size_t count = 0;
  std::string_view rest = head;
  while (!rest.empty()) {
    std::size_t dash = rest.find('-');
    std::string_view piece = rest.substr(0, dash);
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
    if (piece.empty())
      continue;
    if (count == 3)
      return std::nullopt;
    auto number = unsignedInteger(piece);
    if (!number)
      return std::nullopt;
    numbers[count++] = *number;
  }
  if (count != 3)
    return std::nullopt;
  return YearMonthDay{numbers[0], numbers[1], numbers[2]};
}

// A null object gives null, which lets calls nest, as in member(member(item, "organizer"),
// "emailAddress").
const Json* member(const Json* object, std::string_view key) { return object ? json::find(*object, key) : nullptr; }

bool flag(const Json* object, std::string_view key) {
  const Json* value = member(object, key);
  // Only a real true counts; the string "true" or a missing member gives false.
  return value && value->is_boolean() && value->get<bool>();
}

std::optional<std::string_view> rawText(const Json* object, std::string_view key) {
  const Json* value = member(object, key);
  if (!value || !value->is_string())
    return std::nullopt;
  return std::string_view(value->get_ref<const std::string&>());
}

std::optional<int> minutesLead(const Json* minutes) {
  std::int64_t count = 0;
  // Negative counts, and counts whose seconds would overflow int, give none; 10 minutes gives 600.
  if (!minutes || !fromJson(*minutes, count) || count < 0 || count > std::numeric_limits<int>::max() / 60)
    return std::nullopt;
  return static_cast<int>(count * 60);
}

void assignEventID(std::string& into, std::string_view calendarID, std::string_view itemID, Date start) {
  double unix = start.toUnix();
  // Instants come from checked calendar arithmetic; the guard keeps the cast defined anyway.
  auto seconds = std::isfinite(unix) ? static_cast<long long>(std::trunc(std::clamp(unix, -1e15, 1e15))) : 0LL;
  // Twenty-four characters hold any clamped value, which is at most sixteen digits and a sign.
  char digits[24];
  auto written = std::to_chars(digits, digits + sizeof digits, seconds);
  // into is cleared first, so a reused string holds only the new id, such as
  // "cal|item|1715000000".
  into.clear();
  into.reserve(calendarID.size() + itemID.size() + 24);
  into.append(calendarID).append("|").append(itemID).append("|").append(digits, written.ptr);
}

std::string eventID(std::string_view calendarID, std::string_view itemID, Date start) {
  std::string id;
  assignEventID(id, calendarID, itemID, start);
  return id;
}

}  // namespace pondrel::RemoteJSON
