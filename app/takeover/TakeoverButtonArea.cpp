/*
 * Lays out a takeover's buttons in one centred row when their summed hint widths fit. Otherwise it
 * uses wrapped rows: first the main buttons with dismiss, then the visible snooze buttons. Height
 * queries run the same arrangement without placing anything, in either normal or tight sizing.
 * arrange() picks tight when the area got less height than the normal arrangement needs, pushes
 * that choice to every button, then places the rows. It reruns on resize, on layout requests and
 * on relayout().
 */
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

int TakeoverButtonArea::rowWidth(const QList<PondrelButton*>& row, int spacing, bool tight) {
  int width = 0;
  for (PondrelButton* button : row)
    width += button->sizeHintWhen(tight).width();
  // Spacing counts only the gaps between buttons: three buttons 80 wide at spacing 16 give 240 +
  // 32 = 272, and an empty row gives 0.
  return width + spacing * std::max<int>(0, static_cast<int>(row.size()) - 1);
}

int TakeoverButtonArea::rowHeight(const QList<PondrelButton*>& row, bool tight) {
  int height = 0;
  for (PondrelButton* button : row)
    height = std::max(height, button->sizeHintWhen(tight).height());
  return height;
}

bool TakeoverButtonArea::isStackedAt(int width, bool tight) const {
  return rowWidth(oneRow(), kRowSpacing, tight) > width;
}

QList<QPair<QList<PondrelButton*>, int>> TakeoverButtonArea::stackedRows(int width, bool tight) const {
  QList<QPair<QList<PondrelButton*>, int>> rows;
  auto wrap = [&rows, width, tight](const QList<PondrelButton*>& buttons, int spacing) {
    QList<PondrelButton*> row;
    for (PondrelButton* button : buttons) {
      QList<PondrelButton*> longer = row;
      longer.append(button);
      // A button always goes into an empty row, even when it alone is wider than the area, so
      // every visible button lands in some row.
      if (!row.isEmpty() && rowWidth(longer, spacing, tight) > width) {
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

int TakeoverButtonArea::heightAt(int width, bool tight) const {
  if (!isStackedAt(width, tight))
    return rowHeight(oneRow(), tight);
  int height = 0;
  for (const auto& [row, spacing] : stackedRows(width, tight))
    height += (height > 0 ? kStackSpacing : 0) + rowHeight(row, tight);
  return height;
}

int TakeoverButtonArea::heightForWidth(int width) const { return heightAt(width, false); }

QSize TakeoverButtonArea::sizeHint() const {
  int width = rowWidth(oneRow(), kRowSpacing, false);
  return {width, heightForWidth(width)};
}

// The minimum width is the widest single button, since wrapping can go down to one button per row.
QSize TakeoverButtonArea::minimumSizeHint() const {
  int width = 0;
  for (PondrelButton* button : oneRow())
    width = std::max(width, button->sizeHintWhen(false).width());
  return {width, heightForWidth(width)};
}

void TakeoverButtonArea::placeRow(const QList<PondrelButton*>& row, int spacing, int y) {
  int height = rowHeight(row, tight_);
  // Halving the leftover width centres the row; each button is then centred vertically within the
  // tallest button's height.
  int x = (width() - rowWidth(row, spacing, tight_)) / 2;
  for (PondrelButton* button : row) {
    QSize size = button->sizeHint();
    button->setGeometry(x, y + (height - size.height()) / 2, size.width(), size.height());
    x += size.width() + spacing;
  }
}

void TakeoverButtonArea::arrange() {
  // Tight is chosen only for a real, nonzero height below the normal need; a zero height keeps
  // normal paddings.
  tight_ = height() > 0 && height() < heightAt(width(), false);
  for (PondrelButton* button : buttons())
    button->setTight(tight_);
  // isStacked reads the tight_ just set, so stacking is judged with the paddings the buttons now
  // have.
  if (!isStacked()) {
    placeRow(oneRow(), kRowSpacing, 0);
    return;
  }
  int y = 0;
  for (const auto& [row, spacing] : stackedRows(width(), tight_)) {
    placeRow(row, spacing, y);
    y += rowHeight(row, tight_) + kStackSpacing;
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
