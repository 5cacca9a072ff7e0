/*
 * Hosts the panel view in a frameless popup that takes the view's size and places itself near an
 * anchor point inside a screen area. openAt stores the anchor and area, rebuilds the view first so
 * the size used for placement is current, then shows and activates the window. Later, the view's
 * sizeChanged signal resizes the window and, while it is visible, places it again with the stored
 * anchor and area. Hiding the window, however it happens, emits closed.
 */
#include "app/menubar/MenuPanelWindow.h"

#include "app/localization/L10n.h"

#include <QVBoxLayout>

#include <algorithm>

namespace pondrel {

namespace {

constexpr int kGap = 4;

}  // namespace

MenuPanelWindow::MenuPanelWindow(MenuPanelModel& model, SettingsStore& store, FormatContext::Source formatContext,
                                 MenuPanelView::ActionHandler onAction)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  QString name = QString::fromStdString(L10n::text("Pondrel panel"));
  setWindowTitle(name);
  setAccessibleName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new MenuPanelView(model, store, std::move(formatContext), std::move(onAction), this);
  layout->addWidget(view_);
  setFixedSize(view_->size());
  connect(view_, &MenuPanelView::sizeChanged, this, &MenuPanelWindow::followSize);
}

QPoint MenuPanelWindow::placement(QSize size, QPoint anchor, QRect available) {
  int x = anchor.x() - size.width() / 2;
  bool below = anchor.y() <= available.center().y();
  int y = below ? anchor.y() + kGap : anchor.y() - kGap - size.height();
  // The inner max keeps the upper bound from falling below the lower one (std::clamp needs lo <=
  // hi), so a panel larger than the area is pinned to its left or top edge. Example: a 348-wide
  // panel at anchor x 1900 in an area 0..1919 starts at 1726 and is clamped to 1572.
  x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
  y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
  return {x, y};
}

void MenuPanelWindow::openAt(QPoint anchor, QRect available) {
  anchor_ = anchor;
  available_ = available;
  view_->rebuild();
  setFixedSize(view_->size());
  move(placement(size(), anchor_, available_));
  show();
  raise();
  activateWindow();
}

void MenuPanelWindow::followSize(QSize size) {
  setFixedSize(size);
  if (isVisible())
    move(placement(size, anchor_, available_));
}

void MenuPanelWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  emit closed();
}

}  // namespace pondrel
