#include "app/menubar/MenuPanelModel.h"

#include <cmath>

namespace pondrel {

MenuPanelModel::MenuPanelModel(QObject* parent) : QObject(parent), state_(initialState()) {}

MenuBarState MenuPanelModel::initialState() {
  MenuBarState state;
  state.hasCalendarAccess = true;
  return state;
}

void MenuPanelModel::setState(MenuBarState state) {
  state_ = std::move(state);
  emit changed();
}

void MenuPanelModel::setMaxHeight(double height) {
  // A height that is not a number would give the panel no size at all.
  if (!std::isfinite(height) || height <= 0)
    return;
  maxHeight_ = height;
  emit changed();
}

}  // namespace pondrel
