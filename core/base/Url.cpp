#include "core/base/Url.h"

#include "core/base/Text.h"

#include <cctype>

namespace pondrel {

namespace {

bool isUnreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelim(char c) {
  switch (c) {
  case '!': case '$': case '&': case '\'': case '(': case ')':
  case '*': case '+': case ',': case ';': case '=':
    return true;
  default:
    return false;
  }
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

// Every character of `text` must be allowed by `allowed` or be part of a valid %XX escape.
template <typename Allowed>
bool isEncodedWith(std::string_view text, Allowed allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
        return false;
      i += 2;
      continue;
    }
    if (!allowed(c))
      return false;
  }
  return true;
}

bool isPathChar(char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/'; }
bool isQueryChar(char c) { return isPathChar(c) || c == '?'; }

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  if (text.size() >= kAbsent)
    return std::nullopt;
  Url url;
  url.text_ = std::string(text);
  auto at = [](std::size_t start, std::size_t length) {
    return Span{static_cast<uint32_t>(start), static_cast<uint32_t>(length)};
  };

  std::size_t position = 0;
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), followed by ":" before any "/?#".
  std::size_t colon = text.find(':');
  std::size_t firstDelimiter = text.find_first_of("/?#");
  if (colon != std::string_view::npos && colon > 0 && (firstDelimiter == std::string_view::npos || colon < firstDelimiter)) {
    std::string_view scheme = text.substr(0, colon);
    bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) != 0;
    for (char c : scheme)
      valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
    if (!valid)
      return std::nullopt;
    url.scheme_ = at(0, colon);
    position = colon + 1;
  }

  std::size_t fragmentStart = text.find('#', position);
  std::size_t end = fragmentStart == std::string_view::npos ? text.size() : fragmentStart;
  if (fragmentStart != std::string_view::npos) {
    std::string_view fragment = text.substr(fragmentStart + 1);
    if (!isEncodedWith(fragment, isQueryChar))
      return std::nullopt;
    url.fragment_ = at(fragmentStart + 1, fragment.size());
  }
  std::size_t queryStart = text.substr(0, end).find('?', position);
  if (queryStart != std::string_view::npos) {
    std::string_view query = text.substr(queryStart + 1, end - queryStart - 1);
    if (!isEncodedWith(query, isQueryChar))
      return std::nullopt;
    url.query_ = at(queryStart + 1, query.size());
    end = queryStart;
  }

  if (text.substr(position, 2) == "//") {
    position += 2;
    std::size_t authorityEnd = text.find('/', position);
    if (authorityEnd == std::string_view::npos || authorityEnd > end)
      authorityEnd = end;
    std::string_view authority = text.substr(position, authorityEnd - position);
    std::size_t hostStart = position;
    if (std::size_t atSign = authority.rfind('@'); atSign != std::string_view::npos) {
      std::string_view userInfo = authority.substr(0, atSign);
      if (!isEncodedWith(userInfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
        return std::nullopt;
      url.userInfo_ = at(position, atSign);
      hostStart = position + atSign + 1;
    }
    std::string_view hostAndPort = text.substr(hostStart, authorityEnd - hostStart);
    std::size_t hostLength = hostAndPort.size();
    if (!hostAndPort.empty() && hostAndPort[0] == '[') {
      std::size_t close = hostAndPort.find(']');
      if (close == std::string_view::npos)
        return std::nullopt;
      for (char c : hostAndPort.substr(1, close - 1))
        if (!isHex(c) && c != ':' && c != '.')
          return std::nullopt;
      hostLength = close + 1;
    } else if (std::size_t portColon = hostAndPort.rfind(':'); portColon != std::string_view::npos) {
      hostLength = portColon;
    }
    std::string_view host = hostAndPort.substr(0, hostLength);
    if (host.empty() || host[0] != '[') {
      if (!isEncodedWith(host, [](char c) { return isUnreserved(c) || isSubDelim(c); }))
        return std::nullopt;
    }
    std::string_view portText = hostAndPort.substr(hostLength);
    if (!portText.empty()) {
      if (portText[0] != ':')
        return std::nullopt;
      portText.remove_prefix(1);
      if (portText.size() > 5)
        return std::nullopt;
      int port = 0;
      for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
          return std::nullopt;
        port = port * 10 + (c - '0');
      }
      if (!portText.empty()) {
        if (port > 65535)
          return std::nullopt;
        url.port_ = port;
      }
    }
    url.host_ = at(hostStart, host.size());
    position = authorityEnd;
  }

  std::string_view path = text.substr(position, end - position);
  if (!isEncodedWith(path, isPathChar))
    return std::nullopt;
  url.path_ = at(position, path.size());
  return url;
}

std::vector<QueryItem> Url::queryItems() const {
  std::vector<QueryItem> items;
  auto query = this->query();
  if (!query || query->empty())
    return items;
  std::string_view rest = *query;
  while (true) {
    std::size_t amp = rest.find('&');
    std::string_view piece = rest.substr(0, amp);
    std::size_t equals = piece.find('=');
    auto name = percentDecode(piece.substr(0, equals));
    std::optional<std::string> value;
    bool ok = name.has_value();
    if (equals != std::string_view::npos) {
      value = percentDecode(piece.substr(equals + 1));
      ok = ok && value.has_value();
    }
    if (ok)
      items.push_back({std::move(*name), std::move(value)});
    if (amp == std::string_view::npos)
      break;
    rest.remove_prefix(amp + 1);
  }
  return items;
}

std::optional<std::string> Url::queryValue(std::string_view name) const {
  for (auto& item : queryItems())
    if (item.name == name && item.value)
      return item.value;
  return std::nullopt;
}

Url Url::build(std::string_view scheme, std::string_view host, std::string_view path, const std::vector<QueryItem>& items) {
  std::string text(scheme);
  text += "://";
  text += percentEncode(host);
  if (!path.empty()) {
    if (path.front() != '/')
      text += '/';
    text += percentEncode(path, "/");
  }
  if (!items.empty()) {
    text += '?';
    text += encodedQuery(items);
  }
  // Everything above is encoded, so the text always parses.
  return *parse(text);
}

std::string Url::encodedQuery(const std::vector<QueryItem>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QueryItem& item = items[i];
    if (i > 0)
      text += '&';
    text += percentEncode(item.name);
    if (item.value) {
      text += '=';
      text += percentEncode(*item.value);
    }
  }
  return text;
}

std::optional<std::string> Url::percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
      return std::nullopt;
    out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
    i += 2;
  }
  if (!text::isValidUtf8(out))
    return std::nullopt;
  return out;
}

std::string Url::percentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
      out += c;
      continue;
    }
    auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

}  // namespace pondrel
