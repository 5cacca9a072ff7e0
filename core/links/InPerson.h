#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string>

/// Tells a physical place from links, phone numbers and online placeholders in a location.
namespace pondrel::InPerson {

/// Whether the location text names a physical place.
bool isPlace(const std::optional<std::string>& location);

/// A "maps://?q=" link that opens the place; none when the text names no place.
std::optional<Url> mapsURL(const std::optional<std::string>& location);

}  // namespace pondrel::InPerson
