/*
 * Writes a watch command as a one-member JSON object and reads it back. encoded visits the variant
 * and builds {name: {values}} for the held request. decode finds exactly one known request name,
 * then reads that body's values through textMember and integerMember, which refuse missing,
 * mistyped or out-of-range members.
 */
#include "core/companion/WatchCommand.h"

#include "core/base/Json.h"

#include <array>
#include <cstdint>

namespace pondrel {

namespace {

// decode looks only for these names, so a request whose name is missing here is never read back.
constexpr std::array<std::string_view, 6> kRequestNames = {"snooze",       "dismiss",     "startTimer",
                                                           "clearWaiting", "cancelTimer", "refresh"};

// Merges the lambdas into one callable, so std::visit picks the arm by the variant's alternative
// type.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// clang 14 does not deduce an aggregate's template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

/// The labelled text member; it must be present and a string.
std::optional<std::string> textMember(const Json& object, std::string_view key) {
  const Json* value = json::find(object, key);
  std::string text;
  if (!value || !fromJson(*value, text))
    return std::nullopt;
  return text;
}

/// The labelled integer member, when it lies in [low, high].
std::optional<int> integerMember(const Json& object, std::string_view key, int low, int high) {
  const Json* value = json::find(object, key);
  std::int64_t number = 0;
  // The range is checked on the 64-bit value before narrowing, so 4294967416 is refused rather
  // than cut down to 120.
  if (!value || !fromJson(*value, number) || number < low || number > high)
    return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

std::string WatchCommand::encoded() const {
  Json json = std::visit(Overloaded{
                             [](const Snooze& c) {
                               return Json{{"snooze", {{"eventID", c.eventID}, {"seconds", c.seconds}}}};
                             },
                             [](const Dismiss& c) {
                               return Json{{"dismiss", {{"eventID", c.eventID}}}};
                             },
                             [](const StartTimer& c) {
                               return Json{{"startTimer", {{"minutes", c.minutes}}}};
                             },
                             [](const ClearWaiting& c) {
                               return Json{{"clearWaiting", {{"id", c.id}}}};
                             },
                             [](const CancelTimer&) {
                               return Json{{"cancelTimer", Json::object()}};
                             },
                             [](const Refresh&) {
                               return Json{{"refresh", Json::object()}};
                             },
                         },
                         request);
  // Compact output with no indent; non-ASCII text stays as UTF-8 rather than escapes.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<WatchCommand> WatchCommand::decode(std::string_view data) {
  std::optional<Json> json = json::parse(data);
  if (!json || !json->is_object())
    return std::nullopt;

  std::string_view name;
  const Json* body = nullptr;
  for (std::string_view candidate : kRequestNames) {
    auto member = json->find(candidate);
    if (member == json->end())
      continue;
    // A second known name makes the record ambiguous: {"dismiss":{...},"refresh":{}} gives none.
    if (body)
      return std::nullopt;
    name = candidate;
    body = &*member;
  }
  // Even requests without values need an object: {"refresh":true} is refused.
  if (!body || !body->is_object())
    return std::nullopt;

  if (name == "snooze") {
    auto eventID = textMember(*body, "eventID");
    // Seconds are required here; the struct's default of 120 does not fill in a missing value.
    auto seconds = integerMember(*body, "seconds", minSnoozeSeconds, maxSnoozeSeconds);
    if (!eventID || !seconds)
      return std::nullopt;
    return snooze(std::move(*eventID), *seconds);
  }
  if (name == "dismiss") {
    auto eventID = textMember(*body, "eventID");
    return eventID ? std::optional(dismiss(std::move(*eventID))) : std::nullopt;
  }
  if (name == "startTimer") {
    auto minutes = integerMember(*body, "minutes", minTimerMinutes, maxTimerMinutes);
    return minutes ? std::optional(startTimer(*minutes)) : std::nullopt;
  }
  if (name == "clearWaiting") {
    auto id = textMember(*body, "id");
    return id ? std::optional(clearWaiting(std::move(*id))) : std::nullopt;
  }
  if (name == "cancelTimer")
    return cancelTimer();
  // The only name left is "refresh", since the other five are handled above.
  return refresh();
}

}  // namespace pondrel
