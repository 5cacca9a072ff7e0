/*
 * Reads and writes a countdown's content as JSON, and hashes it so it can serve as an unordered
 * key. Reading fills a fresh value and assigns `out` only after every required key and the look
 * have been read, so a failed read leaves `out` as it was.
 */
#include "core/model/LiveCountdownContent.h"

namespace pondrel {

bool fromJson(const Json& value, LiveCountdownContent& out) {
  JsonObjectReader reader(value);
  LiveCountdownContent content;
  std::string lookText;
  // The look is read as text and parsed afterwards; a look name not in the table fails the whole
  // read.
  reader.require("eventID", content.eventID)
      .require("title", content.title)
      .require("start", content.start)
      .require("end", content.end)
      .read("service", content.service)
      .read("place", content.place)
      .require("look", lookText)
      .require("showFrom", content.showFrom);
  if (!reader.ok())
    return false;
  auto look = kLookTexts.parse(lookText);
  if (!look)
    return false;
  content.look = *look;
  out = std::move(content);
  return true;
}

Json toJson(const LiveCountdownContent& content) {
  Json object = {
      {"eventID", content.eventID},
      {"title", content.title},
      {"start", toJson(content.start)},
      {"end", toJson(content.end)},
      {"look", std::string(toText(content.look))},
      {"showFrom", toJson(content.showFrom)},
  };
  // An absent service or place is left out, not written as null, which matches their optional
  // reads.
  if (content.service)
    object["service"] = *content.service;
  if (content.place)
    object["place"] = *content.place;
  return object;
}

}  // namespace pondrel

std::size_t std::hash<pondrel::LiveCountdownContent>::operator()(
    const pondrel::LiveCountdownContent& content) const noexcept {
  std::size_t seed = 0;
  // Each field's hash is folded into the seed together with a constant and shifts of the running
  // seed, so the result depends on field order as well as on the values.
  auto combine = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  // Every field of the struct takes part, in declaration order; dates contribute their raw
  // seconds.
  combine(std::hash<std::string>{}(content.eventID));
  combine(std::hash<std::string>{}(content.title));
  combine(std::hash<double>{}(content.start.sinceReference));
  combine(std::hash<double>{}(content.end.sinceReference));
  combine(std::hash<std::optional<std::string>>{}(content.service));
  combine(std::hash<std::optional<std::string>>{}(content.place));
  combine(std::hash<int>{}(static_cast<int>(content.look)));
  combine(std::hash<double>{}(content.showFrom.sinceReference));
  return seed;
}
