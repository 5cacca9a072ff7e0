#pragma once

#include "core/base/Date.h"
#include "core/companion/WidgetSnapshot.h"
#include "widget/NextMeetingEntry.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace pondrel {

/// Turns "widget.json" into the entries the widget shows, one per moment at which what it
/// shows can change. It keeps nothing between calls: every call reads the file again, so a
/// file replaced by the application is picked up by the next call.
class NextMeetingProvider {
public:
  /// The entries from `now` on and the moment to build the next timeline.
  struct Timeline {
    std::vector<NextMeetingEntry> entries;
    Date reloadAt;

    bool operator==(const Timeline&) const = default;
  };

  /// How many entries one timeline holds at most.
  static constexpr std::size_t maxEntries = 40;
  /// How long a timeline is used before the file is read again, even without a change.
  static constexpr double reloadAfterSeconds = 1800;

  /// The timeline of the file at `file` (none: this build or setting has no widget file).
  /// A missing or unreadable file gives one entry at `now` asking to open Pondrel, in the
  /// ember colours.
  static Timeline timeline(const std::optional<std::filesystem::path>& file, Date now);
  /// The same for a snapshot already read.
  static Timeline timeline(const std::optional<WidgetSnapshot>& snapshot, Date now);

  /// The one entry for `now` of the file at `file`.
  static NextMeetingEntry entry(const std::optional<std::filesystem::path>& file, Date now);
  static NextMeetingEntry entry(const std::optional<WidgetSnapshot>& snapshot, Date now);

  /// The made-up entry of the preview: "Weekly sync" joinable in twelve minutes, with two
  /// later meetings, in the ember colours. Shown before the application has ever run.
  static NextMeetingEntry sample(Date at);
};

}  // namespace pondrel
