#pragma once

#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"

#include <string>

/// The titles and names the application shows for meetings and attention alerts.
namespace pondrel {

/// The event's title; the untitled text of the user's language for an empty title or for
/// "Untitled meeting", which sources write for an event without one.
std::string shownTitle(const MeetingEvent& event);

/// The alert's title, or "Untitled session".
std::string shownTitle(const AttentionAlert& alert);

/// The alert's source as given, except the names the program gives by itself: "Something"
/// and "Shortcut" are shown translated, and the script commands' source as "Script".
std::string shownSource(const AttentionAlert& alert);

}  // namespace pondrel
