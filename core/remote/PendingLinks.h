/*
 * Declares link detection that always finds no link, and organizer cleaning that returns the text
 * it is given unchanged.
 */
#pragma once
// Placeholder until the link helpers land.
#include "core/model/MeetingEvent.h"
namespace pondrel::MeetingLinkDetector {
inline std::optional<MeetingLink> detect(const std::vector<std::optional<std::string>>&, const std::optional<Url>&) { return std::nullopt; }
}
namespace pondrel::OrganizerAddress {
inline std::optional<std::string> clean(const std::optional<std::string>& text) { return text; }
}
