#pragma once

#include "app/menubar/MenuBarState.h"

#include <QObject>

namespace pondrel {

/// What the panel shows besides the settings: the coordinator's latest state and the
/// largest height the panel may take. A change of either tells the panel to redraw. Made
/// by the tray controller and by the panel picture; main thread only.
class MenuPanelModel : public QObject {
  Q_OBJECT
public:
  static constexpr double kDefaultMaxHeight = 900;

  explicit MenuPanelModel(QObject* parent = nullptr);

  /// Before the first push: nothing upcoming or waiting, calendar access granted.
  static MenuBarState initialState();

  const MenuBarState& state() const { return state_; }
  void setState(MenuBarState state);

  double maxHeight() const { return maxHeight_; }
  void setMaxHeight(double height);

signals:
  void changed();

private:
  MenuBarState state_;
  double maxHeight_ = kDefaultMaxHeight;
};

}  // namespace pondrel
