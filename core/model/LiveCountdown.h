#pragma once

#include "core/base/Date.h"
#include "core/model/LiveCountdownContent.h"
#include "core/model/SettingsValues.h"
#include "core/planning/PlannedAlert.h"

#include <optional>
#include <string>
#include <vector>

namespace pondrel {

/// How to get from the countdown that is showing to the one that is wanted.
struct LiveCountdownChange {
  enum class Kind { start, update, replace, none, end };

  Kind kind = Kind::none;
  /// The content to show (start, update and replace).
  std::optional<LiveCountdownContent> content;

  static LiveCountdownChange makeStart(LiveCountdownContent content) { return {Kind::start, std::move(content)}; }
  static LiveCountdownChange makeUpdate(LiveCountdownContent content) { return {Kind::update, std::move(content)}; }
  static LiveCountdownChange makeReplace(LiveCountdownContent content) { return {Kind::replace, std::move(content)}; }
  static LiveCountdownChange makeNone() { return {Kind::none, std::nullopt}; }
  static LiveCountdownChange makeEnd() { return {Kind::end, std::nullopt}; }

  bool operator==(const LiveCountdownChange&) const = default;
};

/// Which meeting a countdown that stays on screen should show, and how to move to it.
namespace LiveCountdown {

/// How long before its start a meeting's countdown becomes visible.
inline constexpr double windowSeconds = 900;
/// How far ahead a meeting may start and still get a countdown.
inline constexpr double lookaheadSeconds = 86400;

/// The countdown for the planned meeting (not all-day, not a reminder) that starts next,
/// after `now` and at most `lookahead` seconds ahead; ties go to the smaller id.
std::optional<LiveCountdownContent> next(const std::vector<PlannedAlert>& plan, Date now, Look look,
                                         double window = windowSeconds, double lookahead = lookaheadSeconds);

/// The step from `current` to `wanted`. A countdown that is already visible keeps its start of
/// visibility when only its details change; the meeting the user dismissed is never started.
LiveCountdownChange change(const std::optional<LiveCountdownContent>& current,
                           const std::optional<LiveCountdownContent>& wanted, Date now,
                           const std::optional<std::string>& dismissedEventID);

}  // namespace LiveCountdown

}  // namespace pondrel
