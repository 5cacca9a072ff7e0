#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Date.h"
#include "core/base/Url.h"
#include "widget/NextMeetingEntry.h"
#include "widgetviews/WidgetSize.h"

#include <QWidget>

namespace pondrel {

class WidgetBackground;
class WidgetContentView;

/// The widget's face for one timeline entry: the look's background and, inset by the
/// content padding, the content view drawn for the entry's date. It has the fixed size of
/// its layout. A click anywhere on it asks for the entry's link (`clicked`).
class NextMeetingWidgetView : public QWidget {
  Q_OBJECT

public:
  /// `format` writes the times; it is asked at each rebuild, so a changed zone shows at once.
  NextMeetingWidgetView(WidgetSize size, NextMeetingEntry entry, QWidget* parent = nullptr,
                        FormatContext::Source format = FormatContext::system);

  WidgetSize widgetSize() const { return size_; }
  const NextMeetingEntry& entry() const { return entry_; }
  WidgetContentView* content() const { return content_; }

  /// Shows another entry, drawn for its own date.
  void setEntry(NextMeetingEntry entry);
  /// Moves the countdown on to `now`.
  void advance(Date now);

  /// Where a click leads now: the headline's join link while it can be joined, else the
  /// link that opens Pondrel.
  Url tapURL() const;

  /// Whether a countdown that changes by the second shows: an upcoming headline.
  bool showsLiveCountdown() const;

signals:
  void clicked(const pondrel::Url& url);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void build();

  WidgetSize size_;
  FormatContext::Source format_;
  NextMeetingEntry entry_;
  WidgetBackground* background_ = nullptr;
  WidgetContentView* content_ = nullptr;
  bool pressed_ = false;
};

}  // namespace pondrel
