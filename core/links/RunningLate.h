#pragma once

#include "core/base/Date.h"
#include "core/links/RunningLateDraft.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"

#include <string_view>

/// The rules behind answering a meeting takeover with "running late": when it is offered,
/// when the alert comes back, and the apology with its mail draft.
namespace pondrel::RunningLate {

inline constexpr std::string_view defaultMessage = AlertSettings::kDefaultRunningLateMessage;
/// How long after `now` an alert of a meeting that has already started comes back.
inline constexpr int snoozeAfterStartSeconds = 120;

/// The setting is on and the event is neither a reminder nor all-day.
bool isOffered(const MeetingEvent& event, const AlertSettings& settings);

/// The meeting's start while it is still ahead, else two minutes from now.
Date comeBackDate(Date start, Date now);

/// The trimmed message (the default when blank) and a "mailto:" draft to the organiser with
/// the subject "Running late: TITLE"; no draft without a usable organiser address.
RunningLateDraft draft(const MeetingEvent& event, std::string_view message);

/// "mailto:ADDRESS?subject=S&body=B" for a cleaned address, subject and body percent-encoded
/// (every byte but ASCII letters, digits and - . _ ~); shared with the localised draft.
std::optional<Url> mailtoURL(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace pondrel::RunningLate
