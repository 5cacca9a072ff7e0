/*
 * Paints the switch from the checked and enabled flags and focus alone; clicking and toggling come
 * from QAbstractButton once setCheckable is on.
 */
#include "app/widgets/SettingsSwitch.h"

#include <QPainter>
#include <QPainterPath>

namespace pondrel {

SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SettingsSwitch::sizeHint() const { return {36, 20}; }

void SettingsSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The 34 by 18 track is centred whatever size the layout gives; the 36 by 20 hint leaves a pixel
  // around it for the focus ring.
  QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  track.setSize({34, 18});
  track.moveCenter(QRectF(rect()).center());
  const QPalette& colors = palette();
  QColor fill = isChecked() ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid);
  if (!isEnabled())
    fill.setAlphaF(0.4);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  double knob = track.height() - 4;
  // The 14-pixel knob sits 2 pixels in from the left end when off and from the right end when on:
  // x = right − 2 − 14.
  double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  QColor knobColor = Qt::white;
  if (!isEnabled())
    knobColor.setAlphaF(0.7);
  painter.setBrush(knobColor);
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colors.color(QPalette::Highlight), 1));
    painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), track.height() / 2 + 1, track.height() / 2 + 1);
  }
}

}  // namespace pondrel
