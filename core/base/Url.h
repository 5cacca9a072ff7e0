#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// One decoded item of a URL query: "name=value", or a bare "name" without a value.
struct QueryItem {
  std::string name;
  std::optional<std::string> value;
  bool operator==(const QueryItem&) const = default;
};

/// A URI reference (RFC 3986) that keeps the exact text it was made from. Components are
/// views into that text as written (host letter case included); equality compares the text.
class Url {
public:
  /// Parses a URI or relative reference. Fails on characters a URI may not contain
  /// (spaces, controls, non-ASCII, unbalanced brackets) and on broken percent escapes.
  static std::optional<Url> parse(std::string_view text);

  const std::string& text() const { return text_; }

  std::string_view scheme() const { return part(scheme_); }
  bool hasAuthority() const { return host_.start != kAbsent; }
  std::string_view userInfo() const { return part(userInfo_); }
  /// The host as written; an IPv6 literal keeps its brackets.
  std::string_view host() const { return part(host_); }
  std::optional<int> port() const { return port_ < 0 ? std::nullopt : std::optional<int>(port_); }
  /// The path as written, still percent-encoded.
  std::string_view path() const { return part(path_); }
  std::optional<std::string_view> query() const { return optionalPart(query_); }
  std::optional<std::string_view> fragment() const { return optionalPart(fragment_); }

  /// The query split at "&" and each item at its first "=", names and values
  /// percent-decoded ("+" stays "+"). Items whose escapes do not decode to UTF-8 are dropped.
  std::vector<QueryItem> queryItems() const;
  /// The decoded value of the first item with exactly this name that has a value.
  std::optional<std::string> queryValue(std::string_view name) const;

  /// Builds "scheme://host/path?query" from decoded parts, percent-encoding each part.
  /// `path` is given decoded; "/" separates its segments and is kept.
  static Url build(std::string_view scheme, std::string_view host, std::string_view path = {},
                   const std::vector<QueryItem>& items = {});

  /// "name=value" pairs joined with "&", names and values percent-encoded so that only the
  /// unreserved characters stay as they are (a space is "%20", a "+" is "%2B").
  static std::string encodedQuery(const std::vector<QueryItem>& items);

  /// Decodes %XX escapes; none when an escape is broken or the result is not UTF-8.
  static std::optional<std::string> percentDecode(std::string_view text);
  /// Encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~ and `keep`.
  static std::string percentEncode(std::string_view text, std::string_view keep = {});

  bool operator==(const Url& other) const { return text_ == other.text_; }

private:
  static constexpr uint32_t kAbsent = UINT32_MAX;
  struct Span {
    uint32_t start = kAbsent;
    uint32_t length = 0;
  };

  static Span spanAt(std::size_t start, std::size_t length);

  // The steps of `parse`, in order over the text: each records its component and answers
  // false when the component is malformed. `end` is where the query, else the fragment, begins.
  bool parseScheme(std::size_t& position);
  bool parseFragment(std::size_t position, std::size_t& end);
  bool parseQuery(std::size_t position, std::size_t& end);
  bool parseAuthority(std::size_t& position, std::size_t end);
  bool parseHostAndPort(std::size_t hostStart, std::size_t authorityEnd);
  bool parsePort(std::string_view portText);
  bool parsePath(std::size_t position, std::size_t end);

  std::string_view part(Span span) const {
    return span.start == kAbsent ? std::string_view() : std::string_view(text_).substr(span.start, span.length);
  }
  std::optional<std::string_view> optionalPart(Span span) const {
    if (span.start == kAbsent)
      return std::nullopt;
    return part(span);
  }

  std::string text_;
  Span scheme_, userInfo_, host_, path_, query_, fragment_;
  int port_ = -1;
};

}  // namespace pondrel
