/*
 * Joins an alert's body into one line, and converts alerts to and from their stored JSON form, in
 * which the kind is kept as its text and the link as the URL's text.
 */
#include "core/model/AttentionAlert.h"

#include "core/base/Text.h"

namespace pondrel {

std::string AttentionAlert::oneLineBody() const {
  std::string result;
  for (std::string_view line : text::splitLines(body)) {
    std::string piece = text::trimmedSpaces(line);
    // Blank and space-only lines are dropped, so "a\n\n  b " gives "a b".
    if (piece.empty())
      continue;
    if (!result.empty())
      result += ' ';
    result += piece;
  }
  return result;
}

bool fromJson(const Json& value, AttentionAlert& out) {
  JsonObjectReader reader(value);
  AttentionAlert alert;
  std::string kindText;
  std::optional<std::string> openText;
  reader.require("id", alert.id)
      .require("source", alert.source)
      .require("kind", kindText)
      .require("title", alert.title)
      .require("body", alert.body)
      .read("openURL", openText)
      .read("activateApp", alert.activateApp)
      .require("createdAt", alert.createdAt)
      .require("wantsTakeover", alert.wantsTakeover);
  if (!reader.ok())
    return false;
  // The kind text is checked only after every key was read, so a missing key fails the read before
  // the kind does.
  auto kind = attentionKindFromText(kindText);
  if (!kind)
    return false;
  alert.kind = *kind;
  if (openText) {
    // An unreadable link fails the whole alert rather than being dropped.
    alert.openURL = Url::parse(*openText);
    if (!alert.openURL)
      return false;
  }
  // `out` changes only when every check passed.
  out = std::move(alert);
  return true;
}

Json toJson(const AttentionAlert& alert) {
  Json object = {
      {"id", alert.id},
      {"source", alert.source},
      {"kind", std::string(toText(alert.kind))},
      {"title", alert.title},
      {"body", alert.body},
      {"createdAt", toJson(alert.createdAt)},
      {"wantsTakeover", alert.wantsTakeover},
  };
  if (alert.openURL)
    object["openURL"] = alert.openURL->text();
  if (alert.activateApp)
    object["activateApp"] = *alert.activateApp;
  return object;
}

}  // namespace pondrel
