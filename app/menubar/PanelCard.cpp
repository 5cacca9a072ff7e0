/*
 * Draws the panel's framed card and its backdrop. The card puts its one content widget in a
 * vertical layout padded kPadding on every side, then paints a rounded rectangle of radius
 * kRadius. That rectangle is filled with white fading from 0.10 to 0.04 alpha from corner to
 * corner and finished with an inner border. PanelBackground::paint is a free function that fills
 * any given rectangle with the theme background and two radial glows, and leaves the painter's
 * state as it found it.
 */
#include "app/menubar/PanelCard.h"

#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace pondrel {

PanelCard::PanelCard(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  layout->setSpacing(0);
  layout->addWidget(content_);
  // Takes the whole column width but only the height the padded content asks for.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PanelCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape = rect();
  QLinearGradient fill(shape.topLeft(), shape.bottomRight());
  fill.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.10f));
  fill.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.04f));
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(Painting::roundedRect(shape, kRadius));
  Painting::innerBorder(painter, shape, kRadius, QColor::fromRgbF(1, 1, 1, 0.14f), 1);
}

namespace PanelBackground {

void paint(QPainter& painter, const QRectF& rect) {
  // The save and restore pair keeps the pen change from leaking into the caller's painter.
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.fillRect(rect, Theme::background());
  // The glow centre sits 5% of the height above the top edge, so a 360x600 rect gets (180, -30);
  // the radii of 300 and 150 are fixed and do not scale with the rect.
  QPointF centre(rect.left() + rect.width() * 0.5, rect.top() - rect.height() * 0.05);
  QRadialGradient accent(centre, 300);
  accent.setColorAt(0, Painting::withAlpha(Theme::accent(), 0.42));
  accent.setColorAt(0.5, Painting::withAlpha(Theme::accent(), 0.08));
  accent.setColorAt(1, Painting::withAlpha(Theme::accent(), 0));
  painter.fillRect(rect, accent);
  QRadialGradient highlight(centre, 150);
  highlight.setColorAt(0, Painting::withAlpha(Theme::highlight(), 0.20));
  highlight.setColorAt(1, Painting::withAlpha(Theme::highlight(), 0));
  painter.fillRect(rect, highlight);
  painter.restore();
}

}  // namespace PanelBackground

}  // namespace pondrel
