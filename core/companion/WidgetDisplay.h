#pragma once

#include "core/base/Date.h"
#include "core/companion/WidgetSnapshot.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace pondrel {

/// What the desktop widget shows at one moment, worked out from its snapshot alone, and the
/// moments at which that can change, so the widget can redraw between two writes of the file.
struct WidgetDisplay {
  enum class Kind {
    /// No meeting left to show.
    empty,
    /// A headline meeting and the ones after it.
    meetings,
    /// No usable snapshot: the widget asks the user to open the application.
    openTheApp,
    /// The application cannot read the calendars.
    noAccess,
  };

  /// A snapshot this old or older no longer counts.
  static constexpr double staleAfterSeconds = 86400;
  /// How long after its start a running meeting keeps the headline from a later one.
  static constexpr double nowSeconds = 600;
  /// How long before its start a meeting with a join link offers its join button.
  static constexpr double joinWindowSeconds = 900;

  Kind kind = Kind::openTheApp;
  /// The featured meeting (kind meetings).
  std::optional<WidgetSnapshot::Meeting> headline;
  /// The headline has started.
  bool isNow = false;
  /// The headline's join button is offered.
  bool canJoin = false;
  /// The meetings starting after this moment, other than the headline, in snapshot order.
  std::vector<WidgetSnapshot::Meeting> later;
  /// The pause end while alerts are paused at this moment (kinds empty and meetings).
  std::optional<Date> pausedUntil;

  bool operator==(const WidgetDisplay&) const = default;

  static WidgetDisplay empty(std::optional<Date> pausedUntil) {
    return {Kind::empty, {}, false, false, {}, pausedUntil};
  }
  static WidgetDisplay meetings(WidgetSnapshot::Meeting headline, bool isNow, bool canJoin,
                                std::vector<WidgetSnapshot::Meeting> later, std::optional<Date> pausedUntil) {
    return {Kind::meetings, std::move(headline), isNow, canJoin, std::move(later), pausedUntil};
  }
  static WidgetDisplay openTheApp() { return {}; }
  static WidgetDisplay noAccess() { return {Kind::noAccess, {}, false, false, {}, std::nullopt}; }

  /// The display at `date`. A snapshot written a day or more before it counts as none; one
  /// written after it (a clock set back) still counts.
  static WidgetDisplay at(Date date, const std::optional<WidgetSnapshot>& snapshot);

  /// The ascending, distinct moments from `now` on at which `at` can answer differently,
  /// `now` first, at most `limit` of them: for each meeting an hour and a quarter of an hour
  /// before its start, its start, ten minutes after it and its end; the pause end; the moment
  /// the snapshot turns stale.
  static std::vector<Date> changeDates(const std::optional<WidgetSnapshot>& snapshot, Date now, std::size_t limit);
};

}  // namespace pondrel
