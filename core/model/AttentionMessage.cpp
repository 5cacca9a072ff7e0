/*
 * Validates one JSON message from the inbox, the relay or a link, and turns it into an add-alert
 * or a resolve message. Both kinds need a trimmed, non-empty id. An "action" key chooses resolve
 * or alert, and any other text rejects the message; without the key, the message is an alert.
 * Optional fields do not fail the message when they are mistyped or break a rule: source, link,
 * kind, date and app id fall back to a default or to none, while title and body are trimmed and
 * cut.
 */
#include "core/model/AttentionMessage.h"

#include "core/base/Text.h"

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

const std::string* stringAt(const Json& object, std::string_view key) {
  // A key that is missing or not a string gives null, so callers treat a wrong type the same as an
  // absent key.
  const Json* value = json::find(object, key);
  if (!value || !value->is_string())
    return nullptr;
  return &value->get_ref<const std::string&>();
}

// Outside text is trimmed and cut to a fixed number of characters; a cut text ends in "…".
std::string cutText(const Json& object, std::string_view key, std::size_t limit) {
  const std::string* value = stringAt(object, key);
  if (!value)
    return {};
  // Trimming comes before clipping, so the limit counts only the characters that are kept.
  return text::clipped(text::trimmed(*value), limit);
}

bool isBundleIDCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::optional<Url> openableURL(const Json& object) {
  const std::string* text = stringAt(object, "open");
  if (!text)
    return std::nullopt;
  auto url = Url::parse(*text);
  // A link that fails to parse, or whose scheme is not in `openableSchemes`, is dropped while the
  // alert is kept.
  if (!url || !AttentionMessage::isOpenable(*url))
    return std::nullopt;
  return url;
}

Date createdAt(const Json& object, Date receivedAt) {
  const Json* created = json::find(object, "created");
  if (!created || !created->is_number())
    return receivedAt;
  double unixSeconds = created->get<double>();
  // NaN or an infinite value falls back to the arrival time.
  if (!std::isfinite(unixSeconds))
    return receivedAt;
  // A creation date after arrival is clamped: a message claiming to be created an hour after
  // `receivedAt` is dated `receivedAt`.
  return std::min(Date::fromUnix(unixSeconds), receivedAt);
}

}  // namespace

AttentionMessage AttentionMessage::makeAlert(AttentionAlert alert) {
  // The id is copied first because the braced list below moves `alert` before it reaches the id.
  std::string id = alert.id;
  return AttentionMessage{Kind::alert, std::move(alert), std::move(id)};
}

AttentionMessage AttentionMessage::makeResolve(std::string id) {
  return AttentionMessage{Kind::resolve, {}, std::move(id)};
}

bool AttentionMessage::isOpenable(const Url& url) {
  std::string scheme = text::lowercased(url.scheme());
  return std::find(openableSchemes.begin(), openableSchemes.end(), scheme) != openableSchemes.end();
}

std::optional<AttentionMessage> AttentionMessage::parse(std::string_view bytes, Date receivedAt) {
  auto message = json::parse(bytes);
  if (!message)
    return std::nullopt;
  return parseValue(*message, receivedAt);
}

std::optional<AttentionMessage> AttentionMessage::parseValue(const Json& message, Date receivedAt) {
  if (!message.is_object())
    return std::nullopt;
  const std::string* rawID = stringAt(message, "id");
  if (!rawID)
    return std::nullopt;
  std::string id = text::trimmed(*rawID);
  // The limit counts characters, not bytes.
  if (id.empty() || text::characterCount(id) > maxIDLength)
    return std::nullopt;

  if (const std::string* action = stringAt(message, "action")) {
    // A resolve needs only the id; the message's other keys are ignored.
    if (*action == "resolve")
      return makeResolve(std::move(id));
    if (*action != "alert")
      return std::nullopt;
  }

  AttentionAlert alert;
  alert.id = std::move(id);
  alert.source = cutText(message, "source", maxSourceLength);
  if (alert.source.empty())
    alert.source = "Something";
  alert.openURL = openableURL(message);
  const std::string* kindText = stringAt(message, "kind");
  alert.kind = inboxKind(kindText ? std::optional<std::string_view>(*kindText) : std::nullopt);
  alert.createdAt = createdAt(message, receivedAt);
  alert.title = cutText(message, "title", maxTitleLength);
  alert.body = cutText(message, "body", maxBodyLength);
  alert.activateApp = bundleID(json::find(message, "activate"));
  const Json* takeover = json::find(message, "takeover");
  // A missing or non-boolean "takeover" counts as true.
  bool wantsTakeover = !takeover || !takeover->is_boolean() || takeover->get<bool>();
  // A done alert never takes over, whatever "takeover" says.
  alert.wantsTakeover = alert.kind != AttentionAlert::Kind::done && wantsTakeover;
  return makeAlert(std::move(alert));
}

AttentionAlert::Kind AttentionMessage::inboxKind(std::optional<std::string_view> text) {
  if (!text)
    return AttentionAlert::Kind::other;
  auto kind = attentionKindFromText(*text);
  // "timer" is refused here so that only the quick timer creates timer alerts.
  if (!kind || *kind == AttentionAlert::Kind::timer)
    return AttentionAlert::Kind::other;
  return *kind;
}

std::optional<std::string> AttentionMessage::bundleID(const Json* value) {
  if (!value || !value->is_string())
    return std::nullopt;
  std::string trimmed = text::trimmedSpaces(value->get_ref<const std::string&>());
  // Length is checked in bytes, which equals characters once the character check below has passed.
  if (trimmed.size() < 3 || trimmed.size() > 200 || trimmed.find('.') == std::string::npos)
    return std::nullopt;
  if (!std::all_of(trimmed.begin(), trimmed.end(), isBundleIDCharacter))
    return std::nullopt;
  return trimmed;
}

}  // namespace pondrel
