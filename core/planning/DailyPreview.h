#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>
#include <vector>

/// The once-a-day banner that previews the rest of today's meetings: when it is due, what it
/// shows and when to wake for it. Which day it was last shown is kept by the caller (as the
/// day key) and passed back in.
namespace pondrel::DailyPreview {

/// Most meetings listed by name in one preview.
inline constexpr int maxRows = 5;
/// How long after its due time a preview not yet shown is still shown.
inline constexpr double lateGraceSeconds = 10800;

/// One listed meeting.
struct Row {
  Date start;
  /// The meeting's title, or "Untitled meeting" for an empty one.
  std::string title;
  bool operator==(const Row&) const = default;
};

/// What the preview banner shows.
struct Content {
  /// Today's meetings still ahead or under way.
  int count = 0;
  /// The first of them in start order, at most `maxRows`.
  std::vector<Row> rows;
  /// Meetings not listed.
  int moreCount = 0;
  /// Titles must not be shown; the rows are then empty.
  bool titlesHidden = false;

  bool operator==(const Content&) const = default;

  /// "1 meeting today" or "N meetings today"; fixed English, the application has its own
  /// localized headline.
  std::string headline() const;
  /// The same count with nothing that names a meeting, for while the screen is shared.
  Content withoutTitles() const;
};

/// The local day of `date` as "YYYY-MM-DD".
std::string dayKey(Date date, const Calendar& calendar);

/// The start of today plus the preview minutes as elapsed time, so on a day whose clocks
/// change before it the preview comes an hour earlier or later by the wall clock.
Date dueDate(const AlertSettings& settings, Date now, const Calendar& calendar);

bool isDue(const AlertSettings& settings, Date now, const std::optional<std::string>& lastShownDay,
           const Calendar& calendar);

/// What to show now; none when the preview is not due or no meeting is left today.
std::optional<Content> content(const std::vector<MeetingEvent>& events, const AlertSettings& settings, Date now,
                               const std::optional<std::string>& lastShownDay, const Calendar& calendar);

/// The due time while it is still ahead and the preview was not shown today. Pauses and work
/// days are not consulted: the caller wakes and then finds nothing to show.
std::optional<Date> nextWake(const AlertSettings& settings, Date now, const std::optional<std::string>& lastShownDay,
                             const Calendar& calendar);

}  // namespace pondrel::DailyPreview
