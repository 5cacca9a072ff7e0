/*
 * A capsule-shaped banner button whose size comes from its label font at the given scale plus
 * padding. Primary buttons use the accent fill and its matching text colour, and the others use
 * the plain button colours. With increased contrast a 2-pixel inner border is drawn. Presses count
 * only inside the capsule, and the button never takes keyboard focus.
 */
#include "app/headsup/BannerButton.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pondrel {

BannerButton::BannerButton(const QString& label, const QString& hint, bool primary, double scale,
                           std::function<void()> action, QWidget* parent)
    : HoverButton(std::move(action), parent), primary_(primary), scale_(scale) {
  setText(label);
  setAccessibleName(label);
  // The hint is exposed to assistive technology as the description, while the label serves as the
  // name.
  setAccessibleDescription(hint);
  setFont(labelFont());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont BannerButton::labelFont() const { return alertFont(kFontSize, QFont::DemiBold, scale_); }

QColor BannerButton::fill() const { return primary_ ? Theme::accent() : Theme::buttonFill(); }

QColor BannerButton::textColor() const { return primary_ ? Theme::onAccent() : Theme::text(); }

double BannerButton::borderWidth() const { return Accessibility::increaseContrast() ? 2 : 0; }

QSize BannerButton::sizeHint() const {
  // Width is the text's advance plus kHorizontalPadding times scale on each side, rounded up; e.g.
  // text of 40.3 px at scale 2 is ceil(40.3 + 4 * kHorizontalPadding).
  QFontMetricsF metrics(labelFont());
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * kHorizontalPadding * scale_)),
          static_cast<int>(std::ceil(metrics.height() + 2 * kVerticalPadding * scale_))};
}

bool BannerButton::hitButton(const QPoint& position) const {
  // Clicks in the corners outside the rounded ends do not press the button.
  return Painting::capsule(QRectF(rect())).contains(QPointF(position));
}

void BannerButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QRectF shape(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill());
  painter.drawPath(Painting::capsule(shape));
  // The radius is half the height to match the capsule's ends; with a width of 0 no border shows.
  Painting::innerBorder(painter, shape, shape.height() / 2, Theme::contrastBorder(), borderWidth());
  painter.setPen(textColor());
  painter.setFont(labelFont());
  painter.drawText(shape, Qt::AlignCenter, text());
}

}  // namespace pondrel
