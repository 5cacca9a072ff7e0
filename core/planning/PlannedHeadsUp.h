#pragma once

#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <string>

namespace pondrel {

/// One heads-up banner planned ahead of a meeting's full-screen alert.
struct PlannedHeadsUp {
  MeetingEvent event;
  /// Seconds before the meeting's start at which the banner fires.
  int leadSeconds = 0;
  /// The meeting's start minus `leadSeconds`.
  Date fireDate;

  bool operator==(const PlannedHeadsUp&) const = default;

  /// Names one banner of one meeting, "id|lead" (for example "abc|600"); the caller keeps the
  /// keys of banners already shown.
  std::string key() const { return keyFor(event.id, leadSeconds); }
  static std::string keyFor(const std::string& eventID, int leadSeconds) {
    return eventID + "|" + std::to_string(leadSeconds);
  }
};

/// A planned heads-up banner that points into the events it was planned from instead of
/// holding a copy; valid while those events are.
struct PlannedHeadsUpRef {
  const MeetingEvent* event = nullptr;
  int leadSeconds = 0;
  Date fireDate;
  /// As `PlannedHeadsUp::key()`.
  std::string key;
};

}  // namespace pondrel
