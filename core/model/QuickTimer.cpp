/*
 * Works out a quick timer's end, its time left, snoozes and what to do with it at launch. Also
 * formats clock text and stores the timer as JSON. The caller always passes the time in; the timer
 * keeps only its end and the length that was chosen.
 */
#include "core/model/QuickTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pondrel {

QuickTimer QuickTimer::start(int minutes, Date now) {
  // Zero or negative minutes become 1, so start(0, now) ends 60 seconds after now.
  int length = std::max(minutes, 1);
  return QuickTimer{now + static_cast<double>(length) * 60.0, length};
}

double QuickTimer::remaining(Date now) const { return std::max(endsAt - now, 0.0); }

QuickTimer QuickTimer::snoozed(int seconds, Date now) const {
  // Snoozing keeps `minutes`, so the finished message still names the length first chosen.
  return QuickTimer{now + static_cast<double>(std::max(seconds, 1)), minutes};
}

QuickTimer::LaunchDecision QuickTimer::onLaunch(Date now) const {
  if (endsAt > now)
    return LaunchDecision::keep;
  // A timer that ran out 299 seconds ago fires now; at 300 seconds or more it is dropped.
  return now - endsAt < launchGraceSeconds ? LaunchDecision::fireNow : LaunchDecision::drop;
}

std::string QuickTimer::finishedMessage() const {
  return "Your " + std::to_string(minutes) + " minute timer finished.";
}

std::string QuickTimer::clock(double seconds) {
  // Far beyond any real countdown; keeps the conversion to an integer defined.
  constexpr double kLongest = 1e12;
  // Rounding up counts a started second as whole: 59.2 shows "1:00" and 3600 shows "1:00:00".
  // Zero, negative and NaN inputs show "0:00".
  double rounded = std::ceil(seconds);
  long long total = rounded > 0 ? static_cast<long long>(std::min(rounded, kLongest)) : 0;
  char buffer[48];
  if (total < 3600)
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", total / 60, total % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buffer;
}

bool fromJson(const Json& value, QuickTimer& out) {
  QuickTimer timer;
  JsonObjectReader reader(value);
  reader.require("endsAt", timer.endsAt).require("minutes", timer.minutes);
  if (!reader.ok())
    return false;
  // `out` changes only when both keys have been read.
  out = timer;
  return true;
}

Json toJson(const QuickTimer& timer) { return Json{{"endsAt", toJson(timer.endsAt)}, {"minutes", timer.minutes}}; }

}  // namespace pondrel
