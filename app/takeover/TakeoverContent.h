#pragma once

#include "app/takeover/TakeoverAction.h"
#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DoubleBooking.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pondrel {

/// What one takeover shows: a meeting or due reminder with the meetings that start with it,
/// or an attention alert (a finished quick timer too) with the number of others waiting.
/// It also knows what Return answers, what the screen reader hears and the window title.
struct TakeoverContent {
  struct Meeting {
    MeetingEvent event;
    std::vector<MeetingCompanion> companions;
    bool operator==(const Meeting&) const = default;
  };
  struct Attention {
    AttentionAlert alert;
    int moreWaiting = 0;
    bool operator==(const Attention&) const = default;
  };

  std::variant<Meeting, Attention> value;

  const Meeting* meeting() const { return std::get_if<Meeting>(&value); }
  const Attention* attention() const { return std::get_if<Attention>(&value); }

  /// What Return answers: `complete` for a reminder, `join` for a meeting with a link,
  /// `openMap` for an in-person meeting whose place has a maps link, `dismiss` for any other
  /// meeting and for a timer without a link, `open` (with the link, if any) for other alerts.
  TakeoverAction primaryAction() const;

  /// What the screen reader says when the takeover comes up at `now`: the countdown
  /// sentence, the companions, and the Return action as a hint; or the alert's headline,
  /// title and what opening it does.
  std::string announcement(Date now) const;

  /// The title of every takeover window: "Pondrel, meeting starting: Weekly sync".
  std::string windowTitle() const;

  bool operator==(const TakeoverContent&) const = default;
};

/// Whole seconds from `now` until `start`, a started second counting as whole (negative
/// after the start); bounded, so a broken date cannot overflow.
long long secondsUntil(Date start, Date now);

/// Whether an alert offers to be opened: every alert but a timer without a link.
bool offersOpen(const AttentionAlert& alert);

/// The maps link of a meeting's place, for an in-person meeting only.
std::optional<Url> inPersonMapsURL(const MeetingEvent& event);

}  // namespace pondrel
