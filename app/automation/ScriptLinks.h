#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string>
#include <string_view>

/// The links behind the script commands that raise and clear an alert of a script's own.
namespace pondrel::ScriptLinks {

/// An id has at most this many characters, its prefix "script|" included.
inline constexpr std::size_t maxIDLength = 200;

/// "script|" and the title trimmed of white space and line breaks, cut to `maxIDLength`
/// characters in all, so showing and clearing the same title address the same alert.
std::string alertID(std::string_view title);

/// "pondrel://alert" with the title as given, the source `kScriptAlertSource`, the id, and the
/// body and the open address when they are given and not empty.
std::optional<Url> alertURL(std::string_view title, const std::optional<std::string>& body,
                            const std::optional<std::string>& open);

/// "pondrel://done" with the id of that title.
std::optional<Url> clearURL(std::string_view title);

}  // namespace pondrel::ScriptLinks
