/*
 * Paints a translucent rounded box and keeps its one content widget inset by the padding. Size
 * questions pass through to the content: the hint's width is the content's preferred width plus
 * the side padding, and the height is the content's height at the inner width plus the top and
 * bottom padding. The content is placed again on every resize and on every layout request.
 */
#include "app/takeover/TakeoverBox.h"

#include "app/theme/Painting.h"

#include <QEvent>
#include <QPainter>

namespace pondrel {

TakeoverBox::TakeoverBox(QWidget* content, double cornerRadius, QMargins padding, QWidget* parent)
    : QWidget(parent), content_(content), cornerRadius_(cornerRadius), padding_(padding) {
  content_->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QSize TakeoverBox::sizeHint() const {
  int width = content_->sizeHint().width() + padding_.left() + padding_.right();
  return {width, heightForWidth(width)};
}

int TakeoverBox::heightForWidth(int width) const {
  // Clamped at 0 so that a width narrower than the side padding never asks the content for a
  // negative width.
  int inner = std::max(0, width - padding_.left() - padding_.right());
  int content = content_->hasHeightForWidth() ? content_->heightForWidth(inner) : content_->sizeHint().height();
  return content + padding_.top() + padding_.bottom();
}

void TakeoverBox::arrange() { content_->setGeometry(rect().marginsRemoved(padding_)); }

void TakeoverBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

bool TakeoverBox::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    arrange();
    updateGeometry();
  }
  return QWidget::event(event);
}

void TakeoverBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush(Painting::withAlpha(Qt::white, kFillOpacity));
  painter.drawPath(Painting::roundedRect(shape, cornerRadius_));
  Painting::innerBorder(painter, shape, cornerRadius_, Painting::withAlpha(Qt::white, kBorderOpacity), kBorderWidth);
}

}  // namespace pondrel
