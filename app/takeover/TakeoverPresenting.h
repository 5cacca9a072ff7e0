#pragma once

#include "app/takeover/TakeoverAction.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DoubleBooking.h"

#include <functional>
#include <vector>

namespace pondrel {

/// The full-screen takeover as the coordinator drives it; main thread only. What the
/// coordinator relies on: a new show replaces whatever was showing and drops the earlier
/// callback uncalled; a takeover closes its windows and clears `isShowing()` before it calls
/// the callback, and calls it at most once, with an answer the user gave it: a key held down
/// since before it came answers nothing. A show with no screen to go to does not count:
/// nothing shows, nothing is answered, and `onScreenAppeared` tells when one comes.
class TakeoverPresenting {
public:
  using OnAction = std::function<void(const TakeoverAction&)>;

  TakeoverPresenting() = default;
  TakeoverPresenting(const TakeoverPresenting&) = delete;
  TakeoverPresenting& operator=(const TakeoverPresenting&) = delete;
  virtual ~TakeoverPresenting() = default;

  /// Called each time a screen appears after there was none (a lid opened on a docked
  /// laptop, monitors woke), so an alert that found no screen can be shown then.
  std::function<void()> onScreenAppeared;

  /// From a show until the takeover finishes or is dismissed.
  virtual bool isShowing() const = 0;
  /// Whether a show now would reach a screen.
  virtual bool hasScreen() const = 0;

  /// A meeting with its double-booked companions.
  virtual void showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions,
                           const AlertSettings& settings, OnAction onAction) = 0;
  /// An attention alert (also a finished quick timer, as an alert of the timer kind, with
  /// `moreWaiting` 0), with the number of further waiting alerts.
  virtual void showAttention(const AttentionAlert& alert, int moreWaiting, const AlertSettings& settings,
                             OnAction onAction) = 0;
  /// Closes every window without reporting; the callback is dropped uncalled.
  virtual void dismiss() = 0;
  /// Finishes as the Esc key does: the callback receives `dismiss`.
  virtual void dismissByUser() = 0;
  /// Finishes as the Return key does: the callback receives the primary answer (`complete`
  /// for a reminder, `join` for a meeting with a link, `openMap` for an in-person meeting,
  /// `open` for an attention alert, `dismiss` for a timer without a link and anything else).
  virtual void activatePrimary() = 0;
};

}  // namespace pondrel
