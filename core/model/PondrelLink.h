#pragma once

#include "core/base/Date.h"
#include "core/base/Url.h"
#include "core/model/AttentionAlert.h"

#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// A command of the "pondrel" URL scheme: raise or resolve an attention alert, start or
/// cancel a quick timer, pause alerts or resume them. `parse` turns an incoming link into a
/// command or rejects it; the builders make the timer, pause, resume and cancel links.
struct PondrelLink {
  enum class Kind { alert, resolve, startTimer, pause, cancelTimer, resume };

  static constexpr std::string_view scheme = "pondrel";
  static constexpr int maxMinutes = 1440;
  static constexpr int defaultPauseMinutes = 60;

  Kind kind = Kind::resume;
  /// The alert to add (kind alert).
  AttentionAlert alert;
  /// The alert to resolve (kind resolve).
  std::string id;
  /// 1 to 1440 (kinds startTimer and pause).
  int minutes = 0;

  static PondrelLink makeAlert(AttentionAlert alert) { return {Kind::alert, std::move(alert), {}, 0}; }
  static PondrelLink makeResolve(std::string id) { return {Kind::resolve, {}, std::move(id), 0}; }
  static PondrelLink makeStartTimer(int minutes) { return {Kind::startTimer, {}, {}, minutes}; }
  static PondrelLink makePause(int minutes) { return {Kind::pause, {}, {}, minutes}; }
  static PondrelLink makeCancelTimer() { return {Kind::cancelTimer, {}, {}, 0}; }
  static PondrelLink makeResume() { return {Kind::resume, {}, {}, 0}; }

  bool operator==(const PondrelLink&) const = default;

  /// The command a link asks for, or none. `now` is the arrival time of an alert. Minutes
  /// above 1440 are capped; zero, negative and non-integer minutes reject the link.
  static std::optional<PondrelLink> parse(const Url& link, Date now);

  /// Holds minutes to 1 ... 1440.
  static int clampedMinutes(int minutes);
  /// "pondrel://timer?minutes=N" with N clamped.
  static Url timerURL(int minutes);
  /// "pondrel://pause?minutes=N" with N clamped.
  static Url pauseURL(int minutes);
  static Url resumeURL();
  static Url cancelTimerURL();
};

}  // namespace pondrel
