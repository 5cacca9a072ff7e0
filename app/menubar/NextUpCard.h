#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Url.h"
#include "core/model/MeetingEvent.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace pondrel {

class MuteBell;
class WrappedText;
class PrimaryButton;
class SectionLabel;

/// The big card of the first upcoming meeting: "Up next" with the mute bell, the title, a
/// countdown that redraws itself every second, the time with the calendar, and the join
/// button when the meeting has a link. Times come from the format context it is given.
class NextUpCard : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPadding = 16;
  static constexpr double kRadius = 18;
  static constexpr double kShadowRadius = 18;
  static constexpr QPointF kShadowOffset{0, 6};

  NextUpCard(MeetingEvent event, bool muted, FormatContext context, std::function<void()> onToggleMute,
             std::function<void(const Url&)> onJoin, QWidget* parent = nullptr);

  const MeetingEvent& event() const { return event_; }
  bool isMuted() const { return muted_; }

  SectionLabel* header() const { return header_; }
  MuteBell* bell() const { return bell_; }
  WrappedText* title() const { return title_; }
  WrappedText* countdown() const { return countdown_; }
  WrappedText* when() const { return when_; }
  WrappedText* calendarName() const { return calendar_; }
  /// The calendar dot, the time and the calendar's name, read as one line.
  QWidget* timeRow() const { return timeRow_; }
  /// Null without a join link.
  PrimaryButton* joinButton() const { return join_; }
  QColor calendarColor() const;
  /// The countdown's spoken value at `now`.
  QString spokenCountdown(Date now) const;

  /// Redraws the countdown for the context's current time; the card's timer calls it every
  /// second.
  void tick();

  /// The colour of an event's calendar; soft white when it has none that reads.
  static QColor calendarColorOf(const MeetingEvent& event);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  MeetingEvent event_;
  bool muted_;
  FormatContext context_;
  SectionLabel* header_ = nullptr;
  MuteBell* bell_ = nullptr;
  WrappedText* title_ = nullptr;
  WrappedText* countdown_ = nullptr;
  WrappedText* when_ = nullptr;
  WrappedText* calendar_ = nullptr;
  QWidget* timeRow_ = nullptr;
  PrimaryButton* join_ = nullptr;
  QTimer* ticker_ = nullptr;
};

}  // namespace pondrel
