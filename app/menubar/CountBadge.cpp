/*
 * Draws a waiting count on a highlight capsule sized to its digits. Its accessible name reads the
 * count followed by "waiting".
 */
#include "app/menubar/CountBadge.h"

#include "app/localization/L10n.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"
#include "app/widgets/QtString.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pondrel {

CountBadge::CountBadge(long long count, QWidget* parent) : QWidget(parent), text_(q(L10n::format("%lld", {count}))) {
  setAccessibleName(q(L10n::format("%lld waiting", {count})));
  QFont font = Fonts::rounded(11, QFont::Bold);
  // Adds seven points of padding on each side and two above and below the text. paintEvent draws
  // the text at x 7 with its top at 2 to match, so the two must change together.
  setFixedSize(static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text_) + 14)),
               static_cast<int>(std::ceil(QFontMetricsF(font).height() + 4)));
}

void CountBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::highlight());
  painter.drawPath(Painting::capsule(rect()));
  QFont font = Fonts::rounded(11, QFont::Bold);
  painter.setPen(Theme::onAccent());
  painter.setFont(font);
  // The baseline sits at 2 plus the ascent, which puts the glyphs' top two points below the
  // capsule's edge.
  painter.drawText(QPointF(7, 2 + QFontMetricsF(font).ascent()), text_);
}

}  // namespace pondrel
