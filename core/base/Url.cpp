/*
 * Url::parse copies the text and records each component as a start and length into that copy. It
 * reads the scheme from the front, cuts the fragment and then the query from the back, and reads
 * the authority (user info, host, port) and then the path from what is left. Each part must use
 * only its allowed characters, with well-formed %XX escapes, and any failure rejects the whole
 * text. queryItems decodes the stored query when asked. build, encodedQuery and percentEncode
 * produce text made of unreserved characters and escapes.
 */
#include "core/base/Url.h"

#include "core/base/Text.h"

#include <cctype>

namespace pondrel {

namespace {

// Letters, digits and "-._~": the unreserved set of RFC 3986.
bool isUnreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelim(char c) {
  switch (c) {
  case '!':
  case '$':
  case '&':
  case '\'':
  case '(':
  case ')':
  case '*':
  case '+':
  case ',':
  case ';':
  case '=':
    return true;
  default:
    return false;
  }
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Callers check isHex first. Letters of either case map to 10–15: 'B' gives 'b' - 'a' + 10 = 11.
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
      // Needs two hex digits after each "%": "%4" and "%G1" fail, "%41" passes. An empty text
      // passes.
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

// Path characters also allow "/" as the segment separator; isQueryChar adds "?" for the query and
// the fragment.
bool isPathChar(char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/'; }
bool isQueryChar(char c) { return isPathChar(c) || c == '?'; }

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  // Refusing texts this long keeps every start and length that spanAt stores below kAbsent.
  if (text.size() >= kAbsent)
    return std::nullopt;
  Url url;
  url.text_ = std::string(text);
  // `position` moves forward past each part that is parsed, and `end` moves back as the fragment
  // and the query are cut off.
  std::size_t position = 0;
  std::size_t end = text.size();
  // The fragment and the query are cut off first, so that a "/" or "@" inside them is
  // never read as part of the authority or the path.
  if (!url.parseScheme(position) || !url.parseFragment(position, end) || !url.parseQuery(position, end))
    return std::nullopt;
  if (!url.parseAuthority(position, end) || !url.parsePath(position, end))
    return std::nullopt;
  return url;
}

Url::Span Url::spanAt(std::size_t start, std::size_t length) {
  // The narrowing is safe only because of the length check in parse.
  return Span{static_cast<uint32_t>(start), static_cast<uint32_t>(length)};
}

bool Url::parseScheme(std::size_t& position) {
  std::string_view text(text_);
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), followed by ":" before any "/?#".
  std::size_t colon = text.find(':');
  std::size_t firstDelimiter = text.find_first_of("/?#");
  // A missing colon, a leading colon or a colon after "/", "?" or "#" means there is no scheme,
  // and parsing goes on with `position` at 0. "host:80" does read as scheme "host" with path "80",
  // and "1a:b" fails outright.
  if (colon == std::string_view::npos || colon == 0 ||
      (firstDelimiter != std::string_view::npos && colon > firstDelimiter))
    return true;
  std::string_view scheme = text.substr(0, colon);
  bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) != 0;
  for (char c : scheme)
    valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
  if (!valid)
    return false;
  scheme_ = spanAt(0, colon);
  position = colon + 1;
  return true;
}

bool Url::parseFragment(std::size_t position, std::size_t& end) {
  std::string_view text(text_);
  std::size_t fragmentStart = text.find('#', position);
  if (fragmentStart == std::string_view::npos)
    return true;
  // A second "#" is not a fragment character, so it fails the parse. "x#" records an empty
  // fragment, which is not the same as no fragment.
  std::string_view fragment = text.substr(fragmentStart + 1);
  if (!isEncodedWith(fragment, isQueryChar))
    return false;
  fragment_ = spanAt(fragmentStart + 1, fragment.size());
  end = fragmentStart;
  return true;
}

bool Url::parseQuery(std::size_t position, std::size_t& end) {
  std::string_view text(text_);
  // Looks only before the fragment; any later "?" stays inside the query.
  std::size_t queryStart = text.substr(0, end).find('?', position);
  if (queryStart == std::string_view::npos)
    return true;
  std::string_view query = text.substr(queryStart + 1, end - queryStart - 1);
  if (!isEncodedWith(query, isQueryChar))
    return false;
  query_ = spanAt(queryStart + 1, query.size());
  end = queryStart;
  return true;
}

bool Url::parseAuthority(std::size_t& position, std::size_t end) {
  std::string_view text(text_);
  // Without a leading "//" there is no authority, and the rest is all path.
  if (text.substr(position, 2) != "//")
    return true;
  position += 2;
  std::size_t authorityEnd = text.find('/', position);
  // find scans the whole copy, so a "/" found inside the query or fragment is clamped back to
  // `end`.
  if (authorityEnd == std::string_view::npos || authorityEnd > end)
    authorityEnd = end;
  std::string_view authority = text.substr(position, authorityEnd - position);
  std::size_t hostStart = position;
  // The last "@" splits off the user info, which may contain ":" (as in user:password) but not
  // another "@".
  if (std::size_t atSign = authority.rfind('@'); atSign != std::string_view::npos) {
    std::string_view userInfo = authority.substr(0, atSign);
    if (!isEncodedWith(userInfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
      return false;
    userInfo_ = spanAt(position, atSign);
    hostStart = position + atSign + 1;
  }
  if (!parseHostAndPort(hostStart, authorityEnd))
    return false;
  position = authorityEnd;
  return true;
}

bool Url::parseHostAndPort(std::size_t hostStart, std::size_t authorityEnd) {
  std::string_view hostAndPort = std::string_view(text_).substr(hostStart, authorityEnd - hostStart);
  std::size_t hostLength = hostAndPort.size();
  // A bracketed literal keeps its brackets in the host span and may hold only hex digits, ":" and
  // "."; anything after "]" must be a port.
  if (!hostAndPort.empty() && hostAndPort[0] == '[') {
    std::size_t close = hostAndPort.find(']');
    if (close == std::string_view::npos)
      return false;
    for (char c : hostAndPort.substr(1, close - 1))
      if (!isHex(c) && c != ':' && c != '.')
        return false;
    hostLength = close + 1;
  } else if (std::size_t portColon = hostAndPort.rfind(':'); portColon != std::string_view::npos) {
    hostLength = portColon;
  }
  std::string_view host = hostAndPort.substr(0, hostLength);
  if (host.empty() || host[0] != '[') {
    if (!isEncodedWith(host, [](char c) { return isUnreserved(c) || isSubDelim(c); }))
      return false;
  }
  if (!parsePort(hostAndPort.substr(hostLength)))
    return false;
  host_ = spanAt(hostStart, host.size());
  return true;
}

bool Url::parsePort(std::string_view portText) {
  if (portText.empty())
    return true;
  if (portText[0] != ':')
    return false;
  portText.remove_prefix(1);
  // Allowing at most five digits keeps `port` far from int overflow before the range check, which
  // still rejects "99999".
  if (portText.size() > 5)
    return false;
  int port = 0;
  for (char c : portText) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
    port = port * 10 + (c - '0');
  }
  // A ":" with no digits after it leaves the port unset.
  if (portText.empty())
    return true;
  if (port > 65535)
    return false;
  port_ = port;
  return true;
}

bool Url::parsePath(std::size_t position, std::size_t end) {
  // The path is whatever lies between the authority and the query, and it may be empty.
  std::string_view path = std::string_view(text_).substr(position, end - position);
  if (!isEncodedWith(path, isPathChar))
    return false;
  path_ = spanAt(position, path.size());
  return true;
}

// Splits on "&" and then on the first "=". A piece with no "=" has no value, and "a=" has an empty
// value. "+" stays as it is. A piece that fails to decode is dropped: "a=1&b&c=%E2" gives (a, "1")
// and (b, none), while c's lone byte is not valid UTF-8.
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
  // Items without "=" are skipped, so a name that appears first without a value can still match
  // later.
  for (auto& item : queryItems())
    if (item.name == name && item.value)
      return item.value;
  return std::nullopt;
}

Url Url::build(std::string_view scheme, std::string_view host, std::string_view path,
               const std::vector<QueryItem>& items) {
  std::string text(scheme);
  text += "://";
  text += percentEncode(host);
  if (!path.empty()) {
    // Adds the leading "/" that keeps the path from running into the host.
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
    // Nothing is kept unencoded, so "&" and "=" inside a name or value become %26 and %3D and
    // cannot split items.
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
    // "%C3%A9" decodes to the two bytes of "é"; the hex digits are already checked.
    out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
    i += 2;
  }
  // Escapes that decode to ill-formed UTF-8 reject the whole text.
  if (!text::isValidUtf8(out))
    return std::nullopt;
  return out;
}

std::string Url::percentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unreserved characters and those listed in `keep` are copied. Every other byte, including
    // each byte of a multi-byte character, becomes an upper-case escape: "é" becomes "%C3%A9".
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
