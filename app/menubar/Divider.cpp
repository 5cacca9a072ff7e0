/*
 * Paints a one-pixel hairline that stretches across its parent's width in the theme's hairline
 * colour.
 */
#include "app/menubar/Divider.h"

#include "app/theme/Theme.h"

#include <QPainter>

namespace pondrel {

Divider::Divider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::hairline()); }

}  // namespace pondrel
