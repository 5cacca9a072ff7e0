#pragma once

#include "core/links/RunningLateDraft.h"
#include "core/model/MeetingEvent.h"

#include <string>
#include <string_view>

/// The running-late apology and mail draft in the user's language. The stored message
/// setting holds the English default until the user writes their own, so the default is
/// shown and sent in the user's language instead.
namespace pondrel::LocalizedRunningLate {

/// The user's own message, trimmed; the default apology when it is blank or the English default.
std::string message(std::string_view stored);

/// What the settings' message box shows: the stored text; empty while it is the English
/// default and the user's language is not English, so the box shows its placeholder.
std::string boxText(std::string_view stored);

/// The apology and a mail draft to the organiser, when a usable address is known.
RunningLateDraft draft(const MeetingEvent& event, std::string_view stored);

}  // namespace pondrel::LocalizedRunningLate
