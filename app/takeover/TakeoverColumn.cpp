#include "app/takeover/TakeoverColumn.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace pondrel {

TakeoverColumn::TakeoverColumn(double spacing, QMargins padding, QWidget* parent)
    : QWidget(parent), spacing_(spacing), padding_(padding) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TakeoverColumn::add(QWidget* child, double maxWidth, bool fillWidth, double topPadding) {
  child->setParent(this);
  entries_.append({child, maxWidth, fillWidth, topPadding});
  updateGeometry();
}

int TakeoverColumn::childWidth(const Entry& entry, int inner) const {
  int limit = inner;
  if (entry.maxWidth > 0)
    limit = std::min(limit, static_cast<int>(std::floor(entry.maxWidth)));
  if (entry.fillWidth)
    return std::max(0, limit);
  return std::clamp(entry.widget->sizeHint().width(), 0, std::max(0, limit));
}

int TakeoverColumn::childHeight(const QWidget& widget, int width) {
  if (widget.hasHeightForWidth())
    return widget.heightForWidth(width);
  return widget.sizeHint().height();
}

int TakeoverColumn::heightForWidth(int width) const {
  int inner = width - padding_.left() - padding_.right();
  double height = padding_.top() + padding_.bottom();
  bool first = true;
  for (const Entry& entry : entries_) {
    if (!entry.widget->isVisibleTo(this))
      continue;
    if (!first)
      height += spacing_;
    first = false;
    height += entry.topPadding + childHeight(*entry.widget, childWidth(entry, inner));
  }
  return static_cast<int>(std::ceil(height));
}

QSize TakeoverColumn::sizeHint() const {
  int widest = 0;
  for (const Entry& entry : entries_) {
    if (!entry.widget->isVisibleTo(this))
      continue;
    int preferred = entry.widget->sizeHint().width();
    if (entry.maxWidth > 0 && (entry.fillWidth || preferred > entry.maxWidth))
      preferred = static_cast<int>(std::floor(entry.maxWidth));
    widest = std::max(widest, preferred);
  }
  int width = widest + padding_.left() + padding_.right();
  return {width, heightForWidth(width)};
}

QSize TakeoverColumn::minimumSizeHint() const { return {0, 0}; }

QRect TakeoverColumn::childRect(const QWidget* child) const {
  for (const Entry& entry : entries_)
    if (entry.widget == child)
      return entry.widget->geometry();
  return {};
}

void TakeoverColumn::arrange() {
  int inner = width() - padding_.left() - padding_.right();
  double y = padding_.top();
  bool first = true;
  for (const Entry& entry : entries_) {
    if (!entry.widget->isVisibleTo(this))
      continue;
    if (!first)
      y += spacing_;
    first = false;
    y += entry.topPadding;
    int w = childWidth(entry, inner);
    int h = childHeight(*entry.widget, w);
    int x = padding_.left() + (inner - w) / 2;
    entry.widget->setGeometry(x, static_cast<int>(std::lround(y)), w, h);
    y += h;
  }
}

void TakeoverColumn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

bool TakeoverColumn::event(QEvent* event) {
  // A child that changed its size (a live text, a button that came or went) asks again.
  if (event->type() == QEvent::LayoutRequest) {
    arrange();
    updateGeometry();
  }
  return QWidget::event(event);
}

}  // namespace pondrel
