#include "app/takeover/TakeoverButtonArea.h"

#include "app/takeover/PondrelButton.h"

#include <QEvent>

#include <algorithm>

namespace pondrel {

TakeoverButtonArea::TakeoverButtonArea(QList<PondrelButton*> main, QList<PondrelButton*> snooze, PondrelButton* dismiss,
                                       QWidget* parent)
    : QWidget(parent), main_(std::move(main)), snooze_(std::move(snooze)), dismiss_(dismiss) {
  for (PondrelButton* button : buttons())
    button->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QList<PondrelButton*> TakeoverButtonArea::buttons() const {
  QList<PondrelButton*> all = main_;
  all += snooze_;
  if (dismiss_)
    all.append(dismiss_);
  return all;
}

QList<PondrelButton*> TakeoverButtonArea::shown(const QList<PondrelButton*>& buttons) const {
  QList<PondrelButton*> visible;
  for (PondrelButton* button : buttons)
    if (button->isVisibleTo(this))
      visible.append(button);
  return visible;
}

QList<PondrelButton*> TakeoverButtonArea::oneRow() const { return shown(buttons()); }

QList<PondrelButton*> TakeoverButtonArea::topRow() const {
  QList<PondrelButton*> row = main_;
  if (dismiss_)
    row.append(dismiss_);
  return shown(row);
}

int TakeoverButtonArea::rowWidth(const QList<PondrelButton*>& row, int spacing) {
  int width = 0;
  for (PondrelButton* button : row)
    width += button->sizeHint().width();
  return width + spacing * std::max<int>(0, static_cast<int>(row.size()) - 1);
}

int TakeoverButtonArea::rowHeight(const QList<PondrelButton*>& row) {
  int height = 0;
  for (PondrelButton* button : row)
    height = std::max(height, button->sizeHint().height());
  return height;
}

bool TakeoverButtonArea::isStackedAt(int width) const { return rowWidth(oneRow(), kRowSpacing) > width; }

QList<QPair<QList<PondrelButton*>, int>> TakeoverButtonArea::stackedRows(int width) const {
  QList<QPair<QList<PondrelButton*>, int>> rows;
  auto wrap = [&rows, width](const QList<PondrelButton*>& buttons, int spacing) {
    QList<PondrelButton*> row;
    for (PondrelButton* button : buttons) {
      QList<PondrelButton*> longer = row;
      longer.append(button);
      if (!row.isEmpty() && rowWidth(longer, spacing) > width) {
        rows.append({row, spacing});
        row = {button};
      } else {
        row = longer;
      }
    }
    if (!row.isEmpty())
      rows.append({row, spacing});
  };
  wrap(topRow(), kRowSpacing);
  wrap(shown(snooze_), kSnoozeSpacing);
  return rows;
}

int TakeoverButtonArea::heightForWidth(int width) const {
  if (!isStackedAt(width))
    return rowHeight(oneRow());
  int height = 0;
  for (const auto& [row, spacing] : stackedRows(width))
    height += (height > 0 ? kStackSpacing : 0) + rowHeight(row);
  return height;
}

QSize TakeoverButtonArea::sizeHint() const {
  int width = rowWidth(oneRow(), kRowSpacing);
  return {width, heightForWidth(width)};
}

QSize TakeoverButtonArea::minimumSizeHint() const {
  int width = 0;
  for (PondrelButton* button : oneRow())
    width = std::max(width, button->sizeHint().width());
  return {width, heightForWidth(width)};
}

void TakeoverButtonArea::placeRow(const QList<PondrelButton*>& row, int spacing, int y) {
  int height = rowHeight(row);
  int x = (width() - rowWidth(row, spacing)) / 2;
  for (PondrelButton* button : row) {
    QSize size = button->sizeHint();
    button->setGeometry(x, y + (height - size.height()) / 2, size.width(), size.height());
    x += size.width() + spacing;
  }
}

void TakeoverButtonArea::arrange() {
  if (!isStacked()) {
    placeRow(oneRow(), kRowSpacing, 0);
    return;
  }
  int y = 0;
  for (const auto& [row, spacing] : stackedRows(width())) {
    placeRow(row, spacing, y);
    y += rowHeight(row) + kStackSpacing;
  }
}

void TakeoverButtonArea::relayout() {
  arrange();
  updateGeometry();
}

void TakeoverButtonArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

bool TakeoverButtonArea::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    arrange();
    updateGeometry();
  }
  return QWidget::event(event);
}

}  // namespace pondrel
