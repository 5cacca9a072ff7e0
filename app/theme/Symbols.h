#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <string_view>

class QPainter;

/// The symbols the surfaces draw, named by their logical names ("video.fill", "bell.slash.fill",
/// "gearshape.fill" …) and drawn from the Material Design Icons font. A name without a
/// glyph draws nothing.
namespace pondrel::Symbols {

/// The glyph of a logical symbol name, or none for an unknown name.
std::optional<QString> glyph(std::string_view name);

/// The font that draws symbols `size` logical pixels tall. The icon font's drawings fill
/// 20 of the 24 units of their em square, so it is set a little larger than `size`.
QFont font(double size);

/// Draws the symbol centred in `box` at `size` logical pixels; nothing for an unknown name.
void draw(QPainter& painter, const QRectF& box, std::string_view name, double size, const QColor& color);

}  // namespace pondrel::Symbols
