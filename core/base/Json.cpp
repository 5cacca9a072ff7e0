#include "core/base/Json.h"

namespace pondrel::json {

namespace {

constexpr int kMaxDepth = 64;

// The parser itself is iterative, but every reader after it walks the tree recursively, so
// untrusted text is refused before parsing when it nests too deeply.
bool nestsTooDeeply(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth)
        return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  if (nestsTooDeeply(text))
    return std::nullopt;
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded())
    return std::nullopt;
  return value;
}

const Json* find(const Json& object, std::string_view key) {
  if (!object.is_object())
    return nullptr;
  auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return nullptr;
  return &*found;
}

}  // namespace pondrel::json
