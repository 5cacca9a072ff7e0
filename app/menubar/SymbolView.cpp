/*
 * A widget that paints one named symbol through Symbols::draw, asking its colour callback at each
 * paint.
 */
#include "app/menubar/SymbolView.h"

#include "app/theme/Symbols.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace pondrel {

SymbolView::SymbolView(std::string name, double size, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(std::move(color)) {
  // The side is the size plus a quarter, rounded up: size 12 gives 15.
  int side = static_cast<int>(std::ceil(size * 1.25));
  setFixedSize(side, side);
  // Clicks pass through to the widget beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  Symbols::draw(painter, rect(), name_, size_, color_());
}

}  // namespace pondrel
