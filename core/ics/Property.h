#pragma once

#include "core/ics/ICSText.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel::ics {

/// One content line: NAME;PARAM=VALUE;...:value.
struct Property {
  /// Upper case, group prefix ("item1.") removed; never empty.
  std::string name;
  /// Upper-case names; values trimmed of spaces and tabs, one pair of surrounding quotes
  /// removed; a later parameter of the same name wins.
  std::map<std::string, std::string> params;
  /// Everything after the first colon outside quotes, as written (not unescaped).
  std::string value;

  /// None for an empty line, a line without an unquoted colon or an empty name.
  static std::optional<Property> parse(std::string_view line);
  /// Cuts at `separator` outside double quotes; quotes stay in the pieces and the last piece
  /// is always kept, even when empty.
  static std::vector<std::string> split(std::string_view text, char separator);

  bool operator==(const Property&) const = default;
};

/// A content line as views into the line.
struct PropertyView {
  /// Trimmed, group prefix removed, letter case as written.
  std::string_view name;
  /// The whole name-and-parameters part, for parameter lookups.
  std::string_view head;
  std::string_view value;

  bool is(std::string_view upperName) const { return equalsUpper(name, upperName); }
  /// The last parameter of this name (upper case), trimmed and unquoted.
  std::optional<std::string_view> param(std::string_view upperName) const;
  /// param() for two names at once, in one pass over the head.
  void params(std::string_view upperA, std::optional<std::string_view>& a, std::string_view upperB,
              std::optional<std::string_view>& b) const;
};

/// Reads a content line; none for an empty line, a line without an unquoted colon or an
/// empty name. Every reader of properties goes through here (`Property::parse` too).
std::optional<PropertyView> parseLine(std::string_view line);

/// An owned copy of a line as read.
Property toProperty(const PropertyView& view);

/// Calls `visit(name, value)` for every NAME=VALUE parameter of a line's head, in order: the
/// name trimmed in its letter case as written, the value trimmed and one pair of surrounding
/// quotes removed. The one parameter rule of the reader, for views and owned copies alike.
template <typename Visit>
void forEachParam(std::string_view head, Visit visit) {
  bool first = true;
  forEachPiece(head, ';', [&](std::string_view piece) {
    if (first) {
      first = false;
      return;
    }
    std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos)
      return;
    std::string_view value = trimSpaces(piece.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    visit(trimSpaces(piece.substr(0, equals)), value);
  });
}

}  // namespace pondrel::ics
