#include "core/model/AttentionAlert.h"

#include "core/base/Text.h"

namespace pondrel {

namespace {

// Byte length of the line break that starts at `i`, or 0. Covers LF, VT, FF, CR, NEL and
// the Unicode line and paragraph separators; CR LF is one break.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
  unsigned char c = byte(i);
  if (c == '\r')
    return byte(i + 1) == '\n' ? 2 : 1;
  if (c >= 0x0A && c <= 0x0C)
    return 1;
  if (c == 0xC2 && byte(i + 1) == 0x85)
    return 2;
  if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9))
    return 3;
  return 0;
}

}  // namespace

std::string AttentionAlert::oneLineBody() const {
  std::string result;
  auto appendLine = [&](std::string_view line) {
    std::string piece = text::trimmedSpaces(line);
    if (piece.empty())
      return;
    if (!result.empty())
      result += ' ';
    result += piece;
  };
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < body.size();) {
    std::size_t length = lineBreakLength(body, i);
    if (length == 0) {
      ++i;
      continue;
    }
    appendLine(std::string_view(body).substr(lineStart, i - lineStart));
    i += length;
    lineStart = i;
  }
  appendLine(std::string_view(body).substr(lineStart));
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
  auto kind = attentionKindFromText(kindText);
  if (!kind)
    return false;
  alert.kind = *kind;
  if (openText) {
    alert.openURL = Url::parse(*openText);
    if (!alert.openURL)
      return false;
  }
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
