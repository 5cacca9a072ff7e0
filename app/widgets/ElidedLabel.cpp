/*
 * Paints a QLabel's plain text on one line, cut in the middle to fit the contents width. The full
 * text becomes the tool tip at construction.
 */
#include "app/widgets/ElidedLabel.h"

#include "app/widgets/PlainToolTip.h"

#include <QPainter>

namespace pondrel {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setToolTip(plainToolTip(text));
  // An ignored width lets layouts make the label narrower than its text, while minimumSizeHint
  // keeps it at least "m…m" wide.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(QStringLiteral("m…m")), metrics.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect area = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace pondrel
