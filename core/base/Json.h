#pragma once

#include "core/base/Date.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// JSON reading that tells a missing or null key from a value of the wrong type, because the
/// stored forms treat the two differently: the first falls back to a default, the second fails
/// the whole record. A type becomes readable by a `bool fromJson(const Json&, T&)` overload in
/// namespace pondrel (found by argument-dependent lookup).
namespace pondrel {

using Json = nlohmann::json;

namespace json {

/// Parses a JSON text; none for malformed text, invalid UTF-8 or nesting deeper than 64.
std::optional<Json> parse(std::string_view text);

/// The value under `key` of an object, or null when the value is not an object, the key is
/// missing or its value is null.
const Json* find(const Json& object, std::string_view key);

}  // namespace json

inline bool fromJson(const Json& value, bool& out) {
  if (!value.is_boolean())
    return false;
  out = value.get<bool>();
  return true;
}

/// Integers accept any JSON number with an integral value that fits, so 60 and 60.0 read
/// alike while 60.5 and "60" do not.
template <typename Int>
  requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>)
bool fromJson(const Json& value, Int& out) {
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
      return false;
    out = static_cast<Int>(number);
    return true;
  }
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        (number > 0 &&
         static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())))
      return false;
    out = static_cast<Int>(number);
    return true;
  }
  if (value.is_number_float()) {
    double number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < static_cast<double>(std::numeric_limits<Int>::min()) ||
        number >= static_cast<double>(std::numeric_limits<Int>::max()))
      return false;
    out = static_cast<Int>(number);
    return true;
  }
  return false;
}

inline bool fromJson(const Json& value, double& out) {
  if (!value.is_number())
    return false;
  out = value.get<double>();
  return true;
}

inline bool fromJson(const Json& value, std::string& out) {
  if (!value.is_string())
    return false;
  out = value.get_ref<const std::string&>();
  return true;
}

inline bool fromJson(const Json& value, Date& out) { return fromJson(value, out.sinceReference); }
/// Whole seconds are written as an integer (757382400, not 757382400.0), as the platform JSON
/// encoders of the stored files do; fractions are kept.
inline Json toJson(Date date) {
  double seconds = date.sinceReference;
  if (std::trunc(seconds) == seconds && std::fabs(seconds) < 9007199254740992.0)
    return static_cast<std::int64_t>(seconds);
  return seconds;
}

template <typename T>
bool fromJson(const Json& value, std::vector<T>& out) {
  if (!value.is_array())
    return false;
  std::vector<T> result;
  result.reserve(value.size());
  for (const auto& element : value) {
    T item{};
    if (!fromJson(element, item))
      return false;
    result.push_back(std::move(item));
  }
  out = std::move(result);
  return true;
}

template <typename T>
bool fromJson(const Json& value, std::set<T>& out) {
  if (!value.is_array())
    return false;
  std::set<T> result;
  for (const auto& element : value) {
    T item{};
    if (!fromJson(element, item))
      return false;
    result.insert(std::move(item));
  }
  out = std::move(result);
  return true;
}

template <typename T>
bool fromJson(const Json& value, std::map<std::string, T>& out) {
  if (!value.is_object())
    return false;
  std::map<std::string, T> result;
  for (const auto& [key, element] : value.items()) {
    T item{};
    if (!fromJson(element, item))
      return false;
    result.emplace(key, std::move(item));
  }
  out = std::move(result);
  return true;
}

/// Reads the keys of one JSON object into fields. A missing or null key leaves its field as
/// it is (the field's default); a present value that does not read marks the whole read as
/// failed. A value that is not an object fails at once.
class JsonObjectReader {
public:
  explicit JsonObjectReader(const Json& object) : object_(object), ok_(object.is_object()) {}

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }

  /// The value under `key`, or null when it is missing or null (or the read already failed).
  const Json* find(std::string_view key) const { return ok_ ? json::find(object_, key) : nullptr; }

  template <typename T>
  JsonObjectReader& read(std::string_view key, T& field) {
    if (const Json* value = find(key)) {
      T parsed{};
      if (fromJson(*value, parsed))
        field = std::move(parsed);
      else
        ok_ = false;
    }
    return *this;
  }

  /// A missing or null key makes the field absent.
  template <typename T>
  JsonObjectReader& read(std::string_view key, std::optional<T>& field) {
    field.reset();
    if (const Json* value = find(key)) {
      T parsed{};
      if (fromJson(*value, parsed))
        field = std::move(parsed);
      else
        ok_ = false;
    }
    return *this;
  }

  /// A missing or null key fails the read too.
  template <typename T>
  JsonObjectReader& require(std::string_view key, T& field) {
    if (ok_ && !find(key))
      ok_ = false;
    return read(key, field);
  }

  /// Reads a text enumeration that never fails the record: a value that is not text or that
  /// names no case leaves the field at `fallback`.
  template <typename Enum, typename FromText>
  JsonObjectReader& readLenient(std::string_view key, Enum& field, Enum fallback, FromText fromText) {
    if (const Json* value = find(key)) {
      std::optional<Enum> parsed;
      if (value->is_string())
        parsed = fromText(value->get_ref<const std::string&>());
      field = parsed.value_or(fallback);
    }
    return *this;
  }

private:
  const Json& object_;
  bool ok_;
};

}  // namespace pondrel
