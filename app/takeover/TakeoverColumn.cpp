/*
 * Stacks children vertically and centred, and when the column must fit a height it cannot reach at
 * full size, lets marked children and the padding and spacing give way in their order. plan()
 * measures everything at full room, then walks the yielding steps sorted by order, stopping as
 * soon as the total fits. planned() caches the last plan for one width and available height, and
 * forget() drops it when children, yield rules or layout requests change. arrange() applies the
 * cached plan, hiding children the plan set aside, showing them again once they fit, and placing
 * the rest top to bottom.
 */
#include "app/takeover/TakeoverColumn.h"

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pondrel {

namespace {

/// Halvings in the search for the padding and spacing that fit.
constexpr int kRoomSteps = 10;

}  // namespace

TakeoverColumn::TakeoverColumn(double spacing, QMargins padding, QWidget* parent)
    : QWidget(parent), spacing_(spacing), padding_(padding) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TakeoverColumn::add(QWidget* child, double maxWidth, bool fillWidth, double topPadding) {
  child->setParent(this);
  entries_.append({child, maxWidth, fillWidth, topPadding});
  forget();
  updateGeometry();
}

double TakeoverColumn::spacingAt(double room) const {
  if (spacingOrder_ <= 0)
    return spacing_;
  // Room blends floor and full linearly: spacing 24 with floor 8 at room 0.5 gives 8 + 16 × 0.5 =
  // 16. Without setSpacingGives the full spacing holds at any room.
  return spacingFloor_ + (spacing_ - spacingFloor_) * room;
}

QMargins TakeoverColumn::paddingAt(double room) const {
  if (spacingOrder_ <= 0)
    return padding_;
  auto side = [this, room](int full) {
    // A side already smaller than the padding floor keeps its own value, so no side grows as room
    // falls.
    int floor = std::min(full, paddingFloor_);
    return static_cast<int>(std::lround(floor + (full - floor) * room));
  };
  return {side(padding_.left()), side(padding_.top()), side(padding_.right()), side(padding_.bottom())};
}

double TakeoverColumn::currentSpacing() const { return spacingAt(room_); }
QMargins TakeoverColumn::currentPadding() const { return paddingAt(room_); }

int TakeoverColumn::childWidth(const Entry& entry, int inner) const {
  int limit = inner;
  if (entry.maxWidth > 0)
    limit = std::min(limit, static_cast<int>(std::floor(entry.maxWidth)));
  if (entry.fillWidth)
    return std::max(0, limit);
  // A child that does not fill takes its preferred width, cut to the floored limit; a negative
  // inner width counts as 0.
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

void TakeoverColumn::setShrinks(QWidget* child, int order, std::function<int(int width)> smallest, bool snaps) {
  Entry* found = entry(child);
  if (!found)
    return;
  found->yield = snaps ? Yield::snaps : Yield::shrinks;
  found->order = order;
  found->smallest = std::move(smallest);
  forget();
  updateGeometry();
}

void TakeoverColumn::setGoes(QWidget* child, int order) {
  Entry* found = entry(child);
  if (!found)
    return;
  found->yield = Yield::goes;
  found->order = order;
  found->smallest = {};
  forget();
  updateGeometry();
}

void TakeoverColumn::setSpacingGives(int order, double spacingFloor, int paddingFloor) {
  spacingOrder_ = order;
  spacingFloor_ = std::min(spacing_, spacingFloor);
  paddingFloor_ = paddingFloor;
  forget();
  updateGeometry();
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

void TakeoverColumn::measure(Plan& plan, int width, const std::vector<bool>& gaveWay) const {
  QMargins padding = paddingAt(plan.room);
  int inner = width - padding.left() - padding.right();
  plan.heights.resize(static_cast<std::size_t>(entries_.size()), -1);
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    std::size_t at = static_cast<std::size_t>(i);
    const Entry& entry = entries_[i];
    if (!takesPart(entry)) {
      // Children hidden by their own view are marked -1 and are left out of both the total and the
      // spacing.
      plan.heights[at] = -1;
      continue;
    }
    // A child that already gave way keeps the height the plan gave it, or its -1, instead of being
    // measured back to its full height.
    if (!gaveWay.empty() && gaveWay[at])
      continue;
    plan.heights[at] = childHeight(*entry.widget, childWidth(entry, inner));
  }
  plan.total = totalOf(plan);
}

double TakeoverColumn::totalOf(const Plan& plan) const {
  QMargins padding = paddingAt(plan.room);
  double total = padding.top() + padding.bottom();
  int shown = 0;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    int height = plan.heights[static_cast<std::size_t>(i)];
    if (height < 0)
      continue;
    // Spacing comes before every shown child but the first, plus each child's own top padding:
    // children 40 and 60 tall with padding 10 on each side and spacing 12 total 10 + 40 + 12 + 60
    // + 10 = 132.
    total += height + entries_[i].topPadding + (shown++ > 0 ? spacingAt(plan.room) : 0);
  }
  return total;
}

void TakeoverColumn::fitRoom(Plan& plan, int width, int available, const std::vector<bool>& gaveWay) const {
  // Less padding at the sides gives the children more width, so each try measures again.
  Plan tight = plan;
  tight.room = 0;
  measure(tight, width, gaveWay);
  // If even the floors do not fit, the floors are kept and the later steps go on shrinking
  // children.
  if (tight.total > available) {
    plan = tight;
    return;
  }
  double low = 0;
  double high = 1;
  // Binary search over room: a probe that fits raises the lower bound, so after ten halvings room
  // is within 1/1024 of the largest fitting value, and low always fits.
  for (int step = 0; step < kRoomSteps; ++step) {
    Plan probe = plan;
    probe.room = (low + high) / 2;
    measure(probe, width, gaveWay);
    if (probe.total <= available)
      low = probe.room;
    else
      high = probe.room;
  }
  plan.room = low;
  measure(plan, width, gaveWay);
}

TakeoverColumn::Plan TakeoverColumn::plan(int width, int available) const {
  Plan result;
  measure(result, width, {});
  // With no height limit, or when everything fits at full size, nothing gives way.
  if (available <= 0 || result.total <= available)
    return result;

  struct Step {
    qsizetype index;
    int order;
  };
  std::vector<Step> steps;
  for (qsizetype i = 0; i < entries_.size(); ++i)
    if (entries_[i].yield != Yield::never && result.heights[static_cast<std::size_t>(i)] >= 0)
      steps.push_back({i, entries_[i].order});
  if (spacingOrder_ > 0)
    steps.push_back({-1, spacingOrder_});
  // Stable sort keeps equal orders in child order; the padding step, pushed last, follows children
  // of the same order.
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });

  std::vector<bool> gaveWay(static_cast<std::size_t>(entries_.size()), false);
  for (const Step& step : steps) {
    if (result.total <= available)
      break;
    if (step.index < 0) {
      fitRoom(result, width, available, gaveWay);
      continue;
    }
    const Entry& entry = entries_[step.index];
    std::size_t at = static_cast<std::size_t>(step.index);
    int& height = result.heights[at];
    gaveWay[at] = true;
    if (entry.yield == Yield::goes) {
      height = -1;
      result.total = totalOf(result);
      continue;
    }
    QMargins padding = paddingAt(result.room);
    // The smallest height is asked at the child's width under the current padding, which an
    // earlier room step may have changed.
    int smallest = std::max(0, entry.smallest(childWidth(entry, width - padding.left() - padding.right())));
    if (height <= smallest)
      continue;
    // Only what is still missing is taken: a child 200 tall, with total 650 against 600 available,
    // shrinks to max(smallest, 150). A snapping child drops straight to its smallest.
    int excess = static_cast<int>(std::ceil(result.total - available));
    height = entry.yield == Yield::snaps ? smallest : std::max(smallest, height - excess);
    result.total = totalOf(result);
  }
  return result;
}

const TakeoverColumn::Plan& TakeoverColumn::planned(int width, int available) const {
  // Const queries share this one cache, and a plan for any other width or height replaces it.
  if (!cached_ || cachedWidth_ != width || cachedAvailable_ != available) {
    cache_ = plan(width, available);
    cached_ = true;
    cachedWidth_ = width;
    cachedAvailable_ = available;
  }
  return cache_;
}

void TakeoverColumn::forget() { cached_ = false; }

int TakeoverColumn::heightForWidth(int width) const {
  return static_cast<int>(std::ceil(planned(width, availableHeight_).total));
}

int TakeoverColumn::smallestHeightForWidth(int width) const {
  // Calls plan() directly so the cached layout stays; fitting one pixel runs every step unless the
  // total drops to 1 or less first.
  return static_cast<int>(std::ceil(plan(width, 1).total));
}

QSize TakeoverColumn::sizeHint() const {
  int widest = 0;
  for (const Entry& entry : entries_) {
    if (!takesPart(entry))
      continue;
    int preferred = entry.widget->sizeHint().width();
    // A filling child with a limit asks for exactly its limit; the others ask for their preferred
    // width, capped at the limit.
    if (entry.maxWidth > 0 && (entry.fillWidth || preferred > entry.maxWidth))
      preferred = static_cast<int>(std::floor(entry.maxWidth));
    widest = std::max(widest, preferred);
  }
  int width = widest + padding_.left() + padding_.right();
  return {width, heightForWidth(width)};
}

// A zero minimum lets an outer layout squeeze the column, whose plan then fits the height it
// actually gets.
QSize TakeoverColumn::minimumSizeHint() const { return {0, 0}; }

int TakeoverColumn::availableForArrange() const {
  // A column placed in less height than it asks for (inside another) fits that height.
  if (availableHeight_ > 0)
    return availableHeight_;
  if (height() > 0 && height() < heightForWidth(width()))
    return height();
  return 0;
}

void TakeoverColumn::arrange() {
  const Plan given = planned(width(), availableForArrange());
  room_ = given.room;
  QMargins padding = paddingAt(room_);
  int inner = width() - padding.left() - padding.right();
  double y = padding.top();
  bool first = true;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    int h = given.heights[static_cast<std::size_t>(i)];
    // Only a child that takes part but got -1 counts as set aside; visibility is touched only when
    // that changes, so children their view hid stay hidden.
    bool asideNow = h < 0 && takesPart(entry);
    if (asideNow != entry.setAside) {
      entry.setAside = asideNow;
      entry.widget->setVisible(!asideNow);
    }
    if (h < 0)
      continue;
    if (!first)
      y += spacingAt(room_);
    first = false;
    y += entry.topPadding;
    int w = childWidth(entry, inner);
    int x = padding.left() + (inner - w) / 2;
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
    forget();
    arrange();
    updateGeometry();
  }
  return QWidget::event(event);
}

}  // namespace pondrel
