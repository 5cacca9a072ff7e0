/*
 * Turns relay messages into their JSON form and back. encoded writes a version-1 object with type
 * and id, plus the alert's fields clipped to their limits. decoded checks version, type and id,
 * then reads each optional field through optionalField. It rebuilds either an alert, with defaults
 * and bounds applied, or a resolve that carries only the id. Two resolves compare equal by id
 * alone, two alerts by the whole alert.
 */
#include "core/companion/RelayMessage.h"

#include "core/base/Json.h"
#include "core/base/Text.h"
#include "core/model/AttentionMessage.h"

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

// decoded refuses a message whose "v" is anything else.
constexpr int kVersion = 1;

// A key that is absent or null counts as absent; present with another type, it spoils the
// whole record.
enum class Field { absent, ok, wrong };

template <typename T>
Field optionalField(const Json& record, std::string_view key, std::optional<T>& out) {
  const Json* value = json::find(record, key);
  if (!value)
    return Field::absent;
  // out is set only when the read succeeds, so a wrongly typed value leaves it empty.
  T read{};
  if (!fromJson(*value, read))
    return Field::wrong;
  out = std::move(read);
  return Field::ok;
}

}  // namespace

RelayMessage RelayMessage::makeAlert(AttentionAlert alert) {
  RelayMessage message;
  message.kind = Kind::alert;
  message.alert = std::move(alert);
  return message;
}

RelayMessage RelayMessage::makeResolve(std::string id) {
  RelayMessage message;
  message.kind = Kind::resolve;
  message.resolvedID = std::move(id);
  return message;
}

bool RelayMessage::operator==(const RelayMessage& other) const {
  if (kind != other.kind)
    return false;
  // Fields of the other kind are ignored, so two resolves with the same id are equal whatever
  // alert data they hold.
  return kind == Kind::alert ? alert == other.alert : resolvedID == other.resolvedID;
}

std::string RelayMessage::clip(std::string_view text, std::size_t limit) {
  // Trims before clipping, so white space at either end does not use up the limit.
  return text::clipped(text::trimmed(text), limit);
}

std::string RelayMessage::encoded() const {
  Json record = Json::object();
  record["v"] = kVersion;
  record["type"] = kind == Kind::alert ? "alert" : "resolve";
  record["id"] = id();
  if (kind == Kind::alert) {
    record["source"] = alert.source;
    record["kind"] = std::string(toText(alert.kind));
    record["title"] = clip(alert.title, maxTitle);
    record["body"] = clip(alert.body, maxBody);
    if (alert.openURL)
      record["open"] = alert.openURL->text();
    // Seconds since 1970, as a floating-point number.
    record["created"] = alert.createdAt.toUnix();
    record["takeover"] = alert.wantsTakeover;
  }
  // Texts that are not UTF-8 are replaced rather than failing the whole message.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RelayMessage> RelayMessage::decoded(std::string_view bytes, Date receivedAt) {
  auto parsed = json::parse(bytes);
  if (!parsed || !parsed->is_object())
    return std::nullopt;
  const Json& record = *parsed;

  const Json* version = json::find(record, "v");
  int v = 0;
  if (!version || !fromJson(*version, v) || v != kVersion)
    return std::nullopt;
  const Json* type = json::find(record, "type");
  const Json* idValue = json::find(record, "id");
  if (!type || !type->is_string() || !idValue || !idValue->is_string())
    return std::nullopt;

  std::optional<std::string> source, kindText, title, body, open;
  std::optional<double> created;
  std::optional<bool> takeover;
  // All seven fields are read before anything else is checked, and one wrongly typed field rejects
  // the whole message, resolves included.
  for (Field field :
       {optionalField(record, "source", source), optionalField(record, "kind", kindText),
        optionalField(record, "title", title), optionalField(record, "body", body), optionalField(record, "open", open),
        optionalField(record, "created", created), optionalField(record, "takeover", takeover)})
    if (field == Field::wrong)
      return std::nullopt;

  const std::string& id = idValue->get_ref<const std::string&>();
  // Counts characters, not bytes, against maxID; an empty id is refused.
  if (id.empty() || text::characterCount(id) > maxID)
    return std::nullopt;

  const std::string& typeText = type->get_ref<const std::string&>();
  // A resolve keeps only the id; its other fields only had to have the right type.
  if (typeText == "resolve")
    return makeResolve(id);
  if (typeText != "alert")
    return std::nullopt;

  AttentionAlert alert;
  alert.id = id;
  alert.source = clip(source.value_or(""), maxSource);
  // An empty or white-space-only source falls back to "Something".
  if (alert.source.empty())
    alert.source = "Something";
  alert.kind = AttentionMessage::inboxKind(kindText ? std::optional<std::string_view>(*kindText) : std::nullopt);
  alert.title = clip(title.value_or(""), maxTitle);
  alert.body = clip(body.value_or(""), maxBody);
  if (open) {
    auto url = Url::parse(*open);
    // An open link that does not parse or is not openable is dropped, and the message is kept.
    if (url && AttentionMessage::isOpenable(*url))
      alert.openURL = std::move(url);
  }
  alert.createdAt = receivedAt;
  // created is capped at the receipt time, so an alert is never dated after it arrived; a missing
  // or non-finite value leaves the receipt time.
  if (created && std::isfinite(*created))
    alert.createdAt = std::min(Date::fromUnix(*created), receivedAt);
  // Takeover is on when the field is missing, but never for a done alert.
  alert.wantsTakeover = alert.kind != AttentionAlert::Kind::done && takeover.value_or(true);
  return makeAlert(std::move(alert));
}

}  // namespace pondrel
