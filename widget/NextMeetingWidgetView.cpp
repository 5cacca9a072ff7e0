/*
 * Builds the widget's face for one entry from two children, a background and an inset content
 * view, and rebuilds both whenever the entry changes. A left press followed by a left release
 * inside the bounds emits the entry's link.
 */
#include "widget/NextMeetingWidgetView.h"

#include "widgetviews/WidgetBackground.h"
#include "widgetviews/WidgetContentView.h"

#include <QMouseEvent>

namespace pondrel {

NextMeetingWidgetView::NextMeetingWidgetView(WidgetSize size, NextMeetingEntry entry, QWidget* parent,
                                             FormatContext::Source format)
    : QWidget(parent), size_(size), format_(std::move(format)), entry_(std::move(entry)) {
  setFixedSize(points(size_));
  setCursor(Qt::PointingHandCursor);
  build();
}

void NextMeetingWidgetView::setEntry(NextMeetingEntry entry) {
  entry_ = std::move(entry);
  build();
}

// Deletes the old children before making new ones, so repeated setEntry calls leave one background
// and one content view; deleting the null pointers on the first build does nothing.
void NextMeetingWidgetView::build() {
  delete background_;
  delete content_;
  // Created before the content, so the content, a later sibling, stacks above it.
  background_ = new WidgetBackground(entry_.colors, 0, this);
  background_->setGeometry(rect());
  content_ = new WidgetContentView(entry_.display, entry_.colors, size_, entry_.date, format_(), this);
  const int inset = WidgetContentView::padding;
  // A 300 by 150 face would leave the content a 268 by 118 area.
  content_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
  background_->show();
  content_->show();
}

void NextMeetingWidgetView::advance(Date now) { content_->advance(now); }

Url NextMeetingWidgetView::tapURL() const { return WidgetContentView::tapURL(entry_.display); }

bool NextMeetingWidgetView::showsLiveCountdown() const {
  return entry_.display.kind == WidgetDisplay::Kind::meetings && !entry_.display.isNow;
}

void NextMeetingWidgetView::mousePressEvent(QMouseEvent* event) {
  // Any other button clears the flag, so its release opens nothing.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void NextMeetingWidgetView::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a press and a release on the widget, so a press dragged away opens nothing.
  bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click)
    emit clicked(tapURL());
}

}  // namespace pondrel
