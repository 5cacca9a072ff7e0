/*
 * Draws a capsule-shaped mark that ignores the mouse and holds a short text, coloured by whether
 * its tag is overlaps or another kind. sizeHint and paintEvent both use pillFont, so the measured
 * size matches what is drawn.
 */
#include "app/widgets/AgendaTagPill.h"

#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pondrel {

namespace {

QFont pillFont() { return Fonts::rounded(9.5, QFont::Bold); }

}  // namespace

AgendaTagPill::AgendaTagPill(AgendaTag tag, QString text, QWidget* parent)
    : QWidget(parent), tag_(tag), text_(std::move(text)) {
  // Mouse events pass through to the widget underneath, so the pill never takes a click from its
  // row.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor AgendaTagPill::textColor() const { return tag_ == AgendaTag::overlaps ? Theme::onAccent() : Theme::text(); }

QColor AgendaTagPill::fillColor() const {
  return tag_ == AgendaTag::overlaps ? Theme::highlight() : QColor::fromRgbF(1, 1, 1, 0.14f);
}

QSize AgendaTagPill::sizeHint() const {
  QFontMetricsF metrics(pillFont());
  // Adds 6 on each side and 2 above and below the text. For example, text 40 wide in a font 13
  // high gives 52 by 17.
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 12)),
          static_cast<int>(std::ceil(metrics.height() + 4))};
}

void AgendaTagPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fillColor());
  painter.drawPath(Painting::capsule(rect()));
  painter.setFont(pillFont());
  painter.setPen(textColor());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace pondrel
