/*
 * A hover button that paints its title centred, in a fixed demi-bold rounded font and white dimmed
 * to 70 percent, sized exactly to the text.
 */
#include "app/menubar/TextButton.h"

#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <utility>

namespace pondrel {

TextButton::TextButton(const QString& title, std::function<void()> action, QWidget* parent)
    : HoverButton(std::move(action), parent) {
  setText(title);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Measured with the same font() used to paint, so the fixed size policy fits the text. This font()
// hides QWidget::font rather than overriding it, so callers holding a QWidget pointer get the
// widget's own font.
QSize TextButton::sizeHint() const {
  QFontMetricsF metrics(font());
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))),
          static_cast<int>(std::ceil(metrics.height()))};
}

QFont TextButton::font() const { return Fonts::rounded(11.5, QFont::DemiBold); }

void TextButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(Theme::dimmedWhite(0.7));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace pondrel
