#pragma once

#include "app/menubar/MenuPanelView.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace pondrel {

/// The frameless popup that holds the panel. It opens at a point (where the tray item was
/// clicked) inside the available area of that point's screen, closes when the user clicks
/// anywhere else, and follows the panel's size while it is open.
class MenuPanelWindow : public QWidget {
  Q_OBJECT
public:
  MenuPanelWindow(MenuPanelModel& model, SettingsStore& store, FormatContext::Source formatContext,
                  MenuPanelView::ActionHandler onAction);

  MenuPanelView& view() const { return *view_; }

  /// Shows the popup near `anchor`, kept within `available`.
  void openAt(QPoint anchor, QRect available);

  /// The popup's top-left corner: centred under an anchor in the upper half of the area,
  /// above one in the lower half, and moved inside the area where it would stick out.
  static QPoint placement(QSize size, QPoint anchor, QRect available);

signals:
  void closed();

protected:
  void hideEvent(QHideEvent* event) override;

private:
  void followSize(QSize size);

  MenuPanelView* view_;
  QPoint anchor_;
  QRect available_;
};

}  // namespace pondrel
