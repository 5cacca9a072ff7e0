/*
 * Draws one preview line: the time in a demi-bold font at x 0, and the dimmed title starting after
 * the scaled time column plus spacing. Both sit on one baseline set by the taller ascent. The size
 * hint asks for the whole title; at narrower widths the title is elided to the room left, and the
 * minimum width keeps only the time column.
 */
#include "app/headsup/BannerPreviewRow.h"

#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pondrel {

BannerPreviewRow::BannerPreviewRow(QString time, QString title, double scale, QWidget* parent)
    : QWidget(parent), time_(std::move(time)), title_(std::move(title)), scale_(scale) {
  setAccessibleName(time_ + QStringLiteral(", ") + title_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont BannerPreviewRow::timeFont() const { return alertFont(kFontSize, QFont::DemiBold, scale_); }
QFont BannerPreviewRow::titleFont() const { return alertFont(kFontSize, QFont::Normal, scale_); }

QString BannerPreviewRow::shownTitle() const {
  // Clamped at zero, so a row narrower than the time column elides the title to nothing instead of
  // passing a negative width.
  double room = std::max(0.0, width() - titleX());
  return QFontMetricsF(titleFont()).elidedText(title_, Qt::ElideRight, room);
}

QSize BannerPreviewRow::sizeHint() const {
  QFontMetricsF time(timeFont());
  QFontMetricsF title(titleFont());
  // The height is the larger ascent plus the larger descent, so both fonts fit around the shared
  // baseline. Fractional metrics are rounded up.
  int height =
      static_cast<int>(std::ceil(std::max(time.ascent(), title.ascent()) + std::max(time.descent(), title.descent())));
  return {static_cast<int>(std::ceil(titleX() + title.horizontalAdvance(title_))), height};
}

QSize BannerPreviewRow::minimumSizeHint() const { return {static_cast<int>(std::ceil(titleX())), sizeHint().height()}; }

void BannerPreviewRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont time = timeFont();
  QFontMetricsF timeMetrics(time);
  QFontMetricsF titleMetrics(titleFont());
  double baseline = std::max(timeMetrics.ascent(), titleMetrics.ascent());

  painter.setPen(Theme::text());
  painter.setFont(time);
  painter.drawText(QPointF(0, baseline), time_);

  painter.setPen(Theme::dimmedWhite(0.70));
  painter.setFont(titleFont());
  painter.drawText(QPointF(titleX(), baseline), shownTitle());
}

}  // namespace pondrel
