#include "app/takeover/TakeoverColumn.h"

#include <QEvent>

#include <algorithm>
#include <vector>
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

TakeoverColumn::Entry* TakeoverColumn::entry(const QWidget* child) {
  for (Entry& candidate : entries_)
    if (candidate.widget == child)
      return &candidate;
  return nullptr;
}

void TakeoverColumn::setShrinks(QWidget* child, int order, std::function<int(int width)> smallest,
                                int lastResortOrder) {
  if (Entry* found = entry(child)) {
    found->yieldOrder = order;
    found->smallest = std::move(smallest);
    found->lastResortOrder = lastResortOrder;
    updateGeometry();
  }
}

void TakeoverColumn::setGoes(QWidget* child, int order) {
  if (Entry* found = entry(child)) {
    found->yieldOrder = order;
    found->smallest = {};
    updateGeometry();
  }
}

void TakeoverColumn::setAvailableHeight(int height) {
  if (height == availableHeight_)
    return;
  availableHeight_ = height;
  arrange();
  updateGeometry();
}

bool TakeoverColumn::isSetAside(const QWidget* child) const {
  for (const Entry& candidate : entries_)
    if (candidate.widget == child)
      return candidate.setAside;
  return false;
}

bool TakeoverColumn::takesPart(const Entry& entry) const {
  // A child set aside here is hidden by the column, not by its view.
  return entry.setAside || entry.widget->isVisibleTo(this);
}

std::vector<int> TakeoverColumn::heights(int width, int available) const {
  int inner = width - padding_.left() - padding_.right();
  std::vector<int> result(static_cast<std::size_t>(entries_.size()), -1);
  double total = padding_.top() + padding_.bottom();
  int shown = 0;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (!takesPart(entry))
      continue;
    int height = childHeight(*entry.widget, childWidth(entry, inner));
    result[static_cast<std::size_t>(i)] = height;
    total += height + entry.topPadding + (shown++ > 0 ? spacing_ : 0);
  }
  if (available <= 0 || total <= available)
    return result;

  // Each step either shrinks a child or sets it aside; a child that shrinks may also go
  // later, as a last resort.
  struct Step {
    qsizetype index;
    int order;
    bool goes;
  };
  std::vector<Step> steps;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (result[static_cast<std::size_t>(i)] < 0)
      continue;
    if (entry.yieldOrder > 0)
      steps.push_back({i, entry.yieldOrder, !entry.smallest});
    if (entry.smallest && entry.lastResortOrder > 0)
      steps.push_back({i, entry.lastResortOrder, true});
  }
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
  std::vector<int> natural = result;
  std::vector<qsizetype> shrunk;
  for (const Step& step : steps) {
    double excess = total - available;
    if (excess <= 0)
      break;
    const Entry& entry = entries_[step.index];
    int& height = result[static_cast<std::size_t>(step.index)];
    if (height < 0)
      continue;
    if (!step.goes) {
      int smallest = std::max(0, entry.smallest(childWidth(entry, inner)));
      int give = std::min(static_cast<int>(std::ceil(excess)), std::max(0, height - smallest));
      height -= give;
      total -= give;
      shrunk.push_back(step.index);
      continue;
    }
    total -= height + entry.topPadding + (shown-- > 1 ? spacing_ : 0);
    height = -1;
    // Setting a child aside may free more than was missing: the children that shrank before
    // it take back what they can, the last to shrink first.
    for (auto back = shrunk.rbegin(); back != shrunk.rend(); ++back) {
      std::size_t at = static_cast<std::size_t>(*back);
      double room = available - total;
      if (room < 1)
        break;
      if (result[at] < 0)
        continue;
      int take = std::min(static_cast<int>(std::floor(room)), natural[at] - result[at]);
      result[at] += take;
      total += take;
    }
  }
  return result;
}

int TakeoverColumn::heightForWidth(int width) const {
  std::vector<int> given = heights(width, availableHeight_);
  double height = padding_.top() + padding_.bottom();
  bool first = true;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    int h = given[static_cast<std::size_t>(i)];
    if (h < 0)
      continue;
    if (!first)
      height += spacing_;
    first = false;
    height += entries_[i].topPadding + h;
  }
  return static_cast<int>(std::ceil(height));
}

QSize TakeoverColumn::sizeHint() const {
  int widest = 0;
  for (const Entry& entry : entries_) {
    if (!takesPart(entry))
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
  // A column placed in less height than it asks for (inside another) fits that height.
  int available = availableHeight_;
  if (available <= 0 && height() > 0 && height() < heightForWidth(width()))
    available = height();
  std::vector<int> given = heights(width(), available);
  double y = padding_.top();
  bool first = true;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    int h = given[static_cast<std::size_t>(i)];
    bool asideNow = h < 0 && takesPart(entry);
    if (asideNow != entry.setAside) {
      entry.setAside = asideNow;
      entry.widget->setVisible(!asideNow);
    }
    if (h < 0)
      continue;
    if (!first)
      y += spacing_;
    first = false;
    y += entry.topPadding;
    int w = childWidth(entry, inner);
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
