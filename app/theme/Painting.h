#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

/// Drawing steps the custom-painted controls share.
namespace pondrel::Painting {

/// A rounded rectangle; a radius of half the height or more makes a capsule.
QPainterPath roundedRect(const QRectF& rect, double radius);
QPainterPath capsule(const QRectF& rect);

/// Strokes the outline of a rounded rectangle inside its edge, so the border never grows the
/// shape. A width of 0 or a transparent colour draws nothing.
void innerBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width);

/// A gradient running from `top` at the rectangle's top edge to `bottom` at its bottom edge.
QBrush verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom);

/// The colour with its alpha set to `alpha` (0 … 1).
QColor withAlpha(QColor color, double alpha);

/// The colour a fraction `t` (0 … 1) of the way from `from` to `to`, alpha included.
QColor mix(const QColor& from, const QColor& to, double t);

}  // namespace pondrel::Painting
