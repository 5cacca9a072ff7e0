#pragma once

#include <optional>
#include <string>

/// Turns what a calendar gives as an organiser (a bare address, a "mailto:" link, either with
/// white space or a query around it) into a usable e-mail address.
namespace pondrel::OrganizerAddress {

/// The bare address with its letter case kept; none when the text is no plain
/// "local@domain.tld" address (display names in angle brackets included).
std::optional<std::string> clean(const std::optional<std::string>& raw);

}  // namespace pondrel::OrganizerAddress
