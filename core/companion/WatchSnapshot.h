#pragma once

#include "core/base/Date.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"
#include "core/model/QuickTimer.h"
#include "core/model/SettingsValues.h"
#include "core/planning/PlannedAlert.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// One meeting on the watch, or the quick timer standing in for one.
struct WatchSnapshotMeeting {
  /// The event id.
  std::string id;
  std::string title;
  Date start;
  /// For the timer's entry the same as `start`.
  Date end;
  /// When the full-screen alert fires.
  Date alertAt;
  /// The join link's service.
  std::optional<std::string> service;
  /// The location, only when it names a physical place.
  std::optional<std::string> place;
  std::string calendarName;
  bool isTimer = false;

  bool operator==(const WatchSnapshotMeeting&) const = default;

  /// Formats a time of day in the user's short style, without a date.
  using TimeText = std::function<std::string(Date)>;

  /// "Ends at 10:30" for the timer, "10:00 to 10:30" for a meeting.
  std::string timeRange(const TimeText& timeText) const;
  /// "on " and the service, else "at " and the place, else none.
  std::optional<std::string> whereLine() const;
};

/// One attention alert that waits for the user's answer, as the watch lists it.
struct WatchSnapshotWaiting {
  std::string id;
  std::string source;
  std::string title;
  /// One line of at most `WatchSnapshot::maxBodyCharacters` user-perceived characters.
  std::string body;
  Date createdAt;

  bool operator==(const WatchSnapshotWaiting&) const = default;
};

/// What a phone companion hands to a watch: the next meetings with their alert times, the
/// attention alerts waiting for an answer, the quick timer and the pause, in the user's look;
/// and the questions a watch face asks of it. Travels as JSON under `messageKey`.
struct WatchSnapshot {
  using Meeting = WatchSnapshotMeeting;
  using Waiting = WatchSnapshotWaiting;

  static constexpr int maxMeetings = 12;
  static constexpr int maxWaiting = 10;
  /// Latest meeting start taken in, counted from the making time (36 hours).
  static constexpr double horizonSeconds = 129600;
  /// How long after its start a meeting stays next, and a timer upcoming.
  static constexpr double nowGraceSeconds = 300;
  /// Age after which a snapshot is stale (12 hours).
  static constexpr double staleSeconds = 43200;
  /// How long before a meeting's start its countdown runs.
  static constexpr double countdownWindowSeconds = 3600;
  static constexpr std::size_t maxBodyCharacters = 400;
  static constexpr std::string_view messageKey = "snapshot.v1";

  /// In start order when made.
  std::vector<Meeting> meetings;
  /// Newest first when made.
  std::vector<Waiting> waiting;
  std::optional<Date> timerEndsAt;
  /// Only while the pause was still ahead when the snapshot was made.
  std::optional<Date> pausedUntil;
  Look look = Look::ember;
  Date madeAt;

  bool operator==(const WatchSnapshot&) const = default;

  /// Built from the values the desktop plans with. The quick timer travels as a plan entry
  /// under `timerEventID` whose start is the timer's end; that entry is marked as the timer.
  static WatchSnapshot make(const std::vector<PlannedAlert>& plan, const std::vector<AttentionAlert>& waiting,
                            const std::optional<QuickTimer>& timer, const std::optional<std::string>& timerEventID,
                            const AlertSettings& settings, Date now);

  /// One JSON object; dates in seconds since 1970, absent optional members left out. Text that
  /// is not valid UTF-8 is written with replacement characters rather than failing.
  std::string encoded() const;
  /// None for anything but such an object: not JSON, a required member missing or mistyped, a
  /// date that is not a finite number, or a look other than the five.
  static std::optional<WatchSnapshot> decode(std::string_view data);

  /// The meetings not over yet, in stored order: a timer until `nowGraceSeconds` after its
  /// time, a meeting until its end.
  std::vector<Meeting> upcoming(Date now) const;
  /// The first upcoming meeting that started at most `nowGraceSeconds` ago.
  std::optional<Meeting> next(Date now) const;
  /// Exactly `staleSeconds` old is not stale yet.
  bool isStale(Date now) const;
  bool isPaused(Date now) const;
  /// The ascending moments, from `now` on, at which the face changes: for each upcoming
  /// meeting the start of its countdown and the end of its time as next.
  std::vector<Date> timeline(Date now) const;
  /// Whether `meeting` starts within `countdownWindowSeconds`, or has started.
  static bool isCountingDown(const Meeting& meeting, Date now);

  /// Equal in everything but `madeAt`.
  bool sameContent(const WatchSnapshot& other) const;

  /// Removes every meeting with that id, keeping the others in order.
  void dropMeeting(const std::string& meetingID);
  /// Removes every waiting alert with that id, keeping the others in order.
  void dropWaiting(const std::string& waitingID);
};

}  // namespace pondrel
