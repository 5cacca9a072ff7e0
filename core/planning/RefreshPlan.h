#pragma once

#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"
#include "core/model/FocusRule.h"
#include "core/model/MeetingEvent.h"
#include "core/model/QuickTimer.h"
#include "core/planning/AlertMemory.h"
#include "core/planning/DailyPreview.h"
#include "core/planning/DoubleBooking.h"
#include "core/planning/PlannedAlert.h"
#include "core/planning/PlannedHeadsUp.h"
#include "core/planning/WaitingList.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// Everything one refresh decides, made before anything is done: what is forgotten, what is
/// due and how it is shown, what is marked handled, what is joined, and when to look again.
/// The coordinator reads its sources, makes the plan and carries it out in order.
///
/// The plan points into the events it was made from rather than copying them (a busy calendar
/// holds thousands), so it lives no longer than those events; it is moved, never copied.
struct RefreshPlan {
  /// The id under which a finished quick timer is shown, held back and shown anyway.
  static constexpr const char* quickTimerID = "quick-timer";
  /// While something is held back for screen sharing, the sharing is looked at again this often.
  static constexpr double heldWakeSeconds = 5;

  /// What the coordinator knows between refreshes without saving it.
  struct Session {
    /// The takeover is on screen.
    bool takeoverShowing = false;
    /// The meetings on the takeover and their ends; empty when it shows no meeting.
    std::set<std::string> showingMeetingIDs;
    std::vector<Date> showingMeetingEnds;
    std::optional<std::string> showingAttentionID;
    std::optional<QuickTimer> quickTimer;
    std::set<std::string> autoJoinPassedOver;
    std::set<std::string> heldNotified;
    std::set<std::string> showDespiteSharing;
    std::optional<std::string> lastPreviewDay;
  };

  /// How a due full-screen or banner alert is shown.
  enum class Shown {
    takeover,
    /// A banner instead of the takeover; the alert is settled.
    banner,
    /// Held back while the screen is shared; a banner says so.
    held,
    /// The Focus filter turned meetings off; the alert is settled unseen.
    silenced,
    /// Another takeover comes first; it stays due.
    later,
  };
  struct DueAlert {
    const MeetingEvent* event = nullptr;
    Shown shown = Shown::later;
  };

  /// The takeover on screen closes unasked because what it shows is no longer current.
  enum class StaleClose { none, meeting, attention };

  /// The one takeover of this refresh: a meeting, the finished quick timer or a waiting
  /// alert; when held, only a banner telling so.
  struct Takeover {
    enum class Kind { meeting, timer, attention };
    Kind kind = Kind::meeting;
    bool held = false;
    const MeetingEvent* meeting = nullptr;
    std::vector<MeetingCompanion> companions;
    std::optional<AttentionAlert> attention;
    /// The id a held banner and a "show anyway" answer go by.
    std::string id() const;
  };

  /// The settings without the mutes of meetings that are over; none when nothing changed.
  std::optional<AlertSettings> settingsWithoutFinishedMutes;
  /// The memory after everything this refresh settles.
  AlertMemory::Remembered memory;
  /// The waiting list after expiry, with the link ids of alerts no longer waiting dropped.
  WaitingList waiting;
  std::set<std::string> autoJoinPassedOver;
  std::set<std::string> heldNotified;
  std::set<std::string> showDespiteSharing;

  /// The events that have not ended and whose calendar is included, in calendar order.
  std::vector<const MeetingEvent*> upcoming;
  StaleClose staleClose = StaleClose::none;

  /// The automatic join runs at all (meetings are not turned off).
  bool autoJoinRuns = false;
  /// The meeting joined now; it is marked handled.
  std::optional<MeetingEvent> autoJoin;
  /// The takeover shows the joined meeting and closes.
  bool autoJoinClosesTakeover = false;
  std::optional<Date> autoJoinWake;

  /// The screen is shared and holding is on; asked only when something is due.
  bool sharing = false;
  /// Something due is held back for the sharing.
  bool holding = false;
  /// The takeover stays on screen, so nothing else is shown and no wake is set.
  bool takeoverStays = false;

  std::vector<PlannedAlertRef> planned;
  std::vector<PlannedHeadsUpRef> headsUps;
  /// The planned alerts due now, in plan order.
  std::vector<DueAlert> due;
  /// The earliest-starting banner-only alert, shown while no full-screen meeting is due.
  const MeetingEvent* meetingBanner = nullptr;
  /// The earliest-starting meeting of the due heads-up banners, when one is shown.
  const MeetingEvent* headsUp = nullptr;
  std::optional<Takeover> takeover;
  /// Nothing took over: expired sign-ins may be told and the daily preview shown.
  bool quiet = false;
  /// The daily preview due now, without titles while the screen is shared.
  std::optional<DailyPreview::Content> dailyPreview;
  /// The day key stored when the preview is shown.
  std::string dailyPreviewDay;
  /// When to refresh next; none while a takeover is up.
  std::optional<Date> wake;

  RefreshPlan() = default;
  RefreshPlan(RefreshPlan&&) = default;
  RefreshPlan& operator=(RefreshPlan&&) = default;
  RefreshPlan(const RefreshPlan&) = delete;
  RefreshPlan& operator=(const RefreshPlan&) = delete;

  /// `events` are all the events of the refresh window (none without calendar access);
  /// `isSharing` is asked at most once, and only when its answer matters.
  static RefreshPlan make(const std::vector<MeetingEvent>& events, const AlertSettings& settings,
                          const AlertMemory::Remembered& memory, const WaitingList& attention, const FocusRule& rule,
                          const std::function<bool()>& isSharing, Date now, const Calendar& calendar,
                          const Session& session);

  /// The pause ran out; the settings are cleared of it before anything else is planned.
  static bool pauseEnded(const AlertSettings& settings, Date now);
};

}  // namespace pondrel
