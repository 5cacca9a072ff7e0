#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Date.h"
#include "core/base/Url.h"
#include "core/companion/WidgetDisplay.h"
#include "widgetviews/WidgetColors.h"
#include "widgetviews/WidgetSize.h"

#include <QWidget>

#include <string>

namespace pondrel {

class WidgetText;

/// The face of the "Next meeting" widget for one display: the headline meeting with its
/// countdown and join button (and, in the medium size, the later meetings), or one of the
/// three messages. It fills the area it is given, from the top-left corner. It reads no file
/// and no clock: `now` is the moment it draws for, and `advance` moves its countdown on.
///
/// Its texts are children (`WidgetText`, `WidgetPill`) named after their parts: "kicker",
/// "title", "countdown", "timeLine", "footer", "join", "laterKicker", "nothingLater",
/// "laterTitle", "laterWhen", "laterBar", "more", "messageTitle", "messageDetail".
class WidgetContentView : public QWidget {
  Q_OBJECT

public:
  /// `context` writes the times of day and places them in days.
  WidgetContentView(WidgetDisplay display, const WidgetSnapshot::Colors& colors, WidgetSize size, Date now,
                    FormatContext context, QWidget* parent = nullptr);

  /// The inset of the face from the widget's edges, on every side.
  static constexpr int padding = 16;
  /// The height the face has inside that inset.
  static constexpr int contentHeight(WidgetSize size) { return points(size).height() - 2 * padding; }

  const WidgetDisplay& display() const { return display_; }
  const WidgetColors& colors() const { return colors_; }
  WidgetSize size() const { return size_; }

  /// Sets the countdown for `now`; the widget calls it every second while it shows.
  void advance(Date now);

  /// Where a click on the widget leads: joining the headline while its join button shows,
  /// else opening the application.
  static Url tapURL(const WidgetDisplay& display);

  /// A meeting's start in short: its time today, "Tomorrow, " and the time on the next day,
  /// else the abbreviated weekday and the time.
  static std::string when(Date date, Date now, const FormatContext& context);

  /// The countdown of the headline: "Started" once under way; within an hour a timer down to
  /// the start ("42:00", "1:00:00"); further off the time from now ("in 2 hr 15 min").
  static std::string countdown(const WidgetSnapshot::Meeting& meeting, bool isNow, Date now);

private:
  std::string shortTime(Date date) const;
  void buildMessage(const std::string& title, const std::string& detail);
  void buildMeetings(Date now);
  /// The headline's last line: the join button, the pause, or where the meeting is; none
  /// when there is nothing to say.
  QWidget* buildFooter(const WidgetSnapshot::Meeting& meeting) const;
  /// The medium size's list of later meetings.
  QWidget* buildLater(Date now);
  void nameHeadline();

  WidgetDisplay display_;
  WidgetColors colors_;
  WidgetSize size_;
  FormatContext context_;
  WidgetText* countdown_ = nullptr;
  QWidget* headline_ = nullptr;
};

}  // namespace pondrel
