#pragma once

#include "app/localization/FormatContext.h"
#include "app/takeover/TakeoverSurface.h"
#include "core/model/AlertSettings.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DoubleBooking.h"

#include <QList>

#include <string>
#include <vector>

class QTimer;

namespace pondrel {

class ColorDot;
class CompanionStack;
class PondrelButton;
class TakeoverBox;
class TakeoverButtonArea;
class WrappedText;

/// The full-screen content of a takeover for a meeting or a due reminder: the title, a live
/// countdown, when, which calendar and where, the meetings that start at the same time with
/// a join button each, and the actions that fit the event (join, mark done, open in Maps,
/// snooze, until it starts, running late, dismiss). Exactly one button presses on Return, and
/// its answer is the takeover's primary action. The countdown and the buttons follow the
/// clock every second. Built once; times come from the format context it is given.
class MeetingTakeoverView : public TakeoverSurface {
  Q_OBJECT
public:
  static constexpr int kTickMilliseconds = 1000;
  static constexpr double kTitleMaxWidth = 1200;
  static constexpr double kCompanionBoxWidth = 860;
  static constexpr int kDetailsSpacing = 10;

  /// One double-booked meeting's row.
  struct CompanionRow {
    QWidget* row;
    /// "Also at 10:00 AM:"
    WrappedText* time;
    WrappedText* name;
    /// Null when the companion has no link.
    PondrelButton* join;
    /// ", and 1 more" after the first name while the rows are folded into one; null on the
    /// other rows and without other companions.
    WrappedText* more = nullptr;
  };

  MeetingTakeoverView(MeetingEvent event, std::vector<MeetingCompanion> companions, const AlertSettings& settings,
                      FormatContext context, ActionHandler onAction, QWidget* parent = nullptr);
  ~MeetingTakeoverView() override;

  const MeetingEvent& event() const { return event_; }

  /// The parts of the view tree.
  WrappedText* title() const { return title_; }
  WrappedText* countdown() const { return countdown_; }
  WrappedText* whenLine() const { return when_; }
  QWidget* calendarRow() const { return calendarRow_; }
  WrappedText* calendarName() const { return calendarName_; }
  /// The calendar dot's colour at this moment.
  QColor calendarDotColor() const;
  /// Null without a place to show.
  WrappedText* placeLine() const { return place_; }
  /// Null without companions.
  TakeoverBox* companionBox() const { return companionBox_; }
  const QList<CompanionRow>& companionRows() const { return companionRows_; }
  /// Whether the companions are folded into the first row's line for want of room.
  bool companionsFolded() const;
  TakeoverButtonArea* buttonArea() const { return buttonArea_; }
  /// Every button of the button area, in one-row order, "Until it starts" even while hidden.
  QList<PondrelButton*> buttons() const;
  /// The buttons shown at this moment, in one-row order.
  QList<PondrelButton*> shownButtons() const;
  /// The one button that presses on Return.
  PondrelButton* returnButton() const;
  /// Null for a reminder.
  PondrelButton* untilStartButton() const { return untilStart_; }
  /// Null unless running late is offered.
  PondrelButton* runningLateButton() const { return runningLate_; }
  WrappedText* keyHint() const { return keyHint_; }

  /// Redraws the countdown and the buttons for the context's current time; the view's timer
  /// calls it every second.
  void tick();
  QTimer* ticker() const { return ticker_; }

protected:
  /// The clock runs only while the view is on screen.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  std::unique_ptr<TakeoverSurface> withoutLargeText() const override;

private:
  void build(const AlertSettings& settings);
  QWidget* buildDetails();
  QWidget* buildCalendarRow();
  void buildCompanions();
  CompanionRow buildCompanionRow(const MeetingEvent& companion, QWidget* parent);
  void foldCompanionsInto(CompanionRow& first, CompanionStack& list);
  void buildButtons(const AlertSettings& settings);
  QList<PondrelButton*> makeJoinButtons();
  std::string keyHintText() const;

  MeetingEvent event_;
  std::vector<MeetingCompanion> companions_;
  AlertSettings settings_;
  FormatContext context_;
  WrappedText* title_ = nullptr;
  WrappedText* countdown_ = nullptr;
  WrappedText* when_ = nullptr;
  QWidget* calendarRow_ = nullptr;
  ColorDot* calendarDot_ = nullptr;
  WrappedText* calendarName_ = nullptr;
  WrappedText* place_ = nullptr;
  TakeoverBox* companionBox_ = nullptr;
  CompanionStack* companionStack_ = nullptr;
  QList<CompanionRow> companionRows_;
  TakeoverButtonArea* buttonArea_ = nullptr;
  PondrelButton* untilStart_ = nullptr;
  PondrelButton* runningLate_ = nullptr;
  WrappedText* keyHint_ = nullptr;
  QTimer* ticker_ = nullptr;
};

}  // namespace pondrel
