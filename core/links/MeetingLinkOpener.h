#pragma once

#include "core/base/Url.h"
#include "core/model/AlertSettings.h"

#include <optional>

/// Rewrites Zoom and Microsoft Teams web meeting links into the links that open the meeting
/// directly in the Zoom or Teams application.
namespace pondrel::MeetingLinkOpener {

/// The Zoom rewrite when `openZoomInApp` is on and it applies, else the Teams rewrite when
/// `openTeamsInApp` is on and it applies, else none.
std::optional<Url> appURL(const Url& link, const AlertSettings& settings);

/// "zoommtg://HOST/join?action=join&confno=N" with the link's "pwd" and "tk", for an https
/// Zoom link whose path is "/j/N" or "/w/N" with a numeric meeting number N.
std::optional<Url> zoomAppURL(const Url& link);

/// The same link with the "msteams" scheme, for an https Teams meeting link
/// ("/l/meetup-join/..." or "/meet/...").
std::optional<Url> teamsAppURL(const Url& link);

}  // namespace pondrel::MeetingLinkOpener
