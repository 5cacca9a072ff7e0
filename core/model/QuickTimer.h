#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"

#include <array>
#include <string>

namespace pondrel {

/// The one running countdown the user starts from the panel, a shortcut or a link. It is kept
/// under the defaults key "quickTimer" so that it survives a restart.
struct QuickTimer {
  /// What to do with a stored timer when the application starts.
  enum class LaunchDecision { keep, fireNow, drop };

  /// The lengths the panel offers.
  static constexpr std::array<int, 4> choicesMinutes = {5, 10, 20, 30};
  /// A timer that ran out while the application was not running is still shown when it ran
  /// out less than this long ago.
  static constexpr double launchGraceSeconds = 300;

  Date endsAt;
  /// The length the user chose; only for texts, so a snooze keeps it.
  int minutes = 1;

  bool operator==(const QuickTimer&) const = default;

  /// A timer of at least one minute that starts at `now`.
  static QuickTimer start(int minutes, Date now);

  /// Due from the very instant it ends.
  bool isDue(Date now) const { return endsAt <= now; }
  /// Seconds left, never negative.
  double remaining(Date now) const;
  /// A copy that runs out again at least one second after `now`.
  QuickTimer snoozed(int seconds, Date now) const;
  LaunchDecision onLaunch(Date now) const;

  /// The core library's English notice; the application shows its localized wording.
  std::string finishedMessage() const;

  /// "m:ss" below an hour, "h:mm:ss" from then on, counting a started second as whole.
  static std::string clock(double seconds);
};

/// Both keys are required; a missing or mistyped one fails the read (no timer).
bool fromJson(const Json& value, QuickTimer& out);
Json toJson(const QuickTimer& timer);

}  // namespace pondrel
