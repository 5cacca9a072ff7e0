#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"
#include "core/model/SettingsValues.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// The short text beside the tray icon: waiting attention alerts and the countdown to the
/// next meeting. These are the core library's English texts; the application shows a
/// localized rendering of the same rules.
namespace pondrel::MenuBarText {

/// In user-perceived characters.
inline constexpr std::size_t maxTitleLength = 20;

/// The trimmed title ("Meeting" when blank), cut to `maxTitleLength` characters with "…".
std::string shortTitle(std::string_view title);

/// `events` are the upcoming meetings in start order; `muted` holds muted event ids. Each
/// part begins with a space that separates it from the icon; parts are joined with " ·".
std::string text(const std::vector<MeetingEvent>& events, int waiting, bool paused, MenuBarDisplay display,
                 const std::set<std::string>& muted, Date now);

}  // namespace pondrel::MenuBarText
