#include "app/theme/Symbols.h"

#include "app/theme/Fonts.h"

#include <QPainter>

#include <utility>

namespace pondrel::Symbols {

namespace {

// Logical names with the code points of the packaged Material Design Icons font (1.6):
// the nearest drawing the font has for each.
constexpr std::pair<std::string_view, char16_t> kGlyphs[] = {
    {"arrow.up.forward", 0xF05C},                   // arrow-top-right
    {"bell", 0xF09C},                               // bell-outline
    {"bell.badge", 0xF09E},                         // bell-ring
    {"bell.slash.fill", 0xF09B},                    // bell-off
    {"calendar", 0xF0ED},                           // calendar
    {"calendar.badge.clock", 0xF0F0},               // calendar-clock
    {"ellipsis.circle", 0xF1D8},                    // dots-horizontal
    {"exclamationmark.bubble.fill", 0xF362},        // message-alert
    {"exclamationmark.triangle.fill", 0xF026},      // alert
    {"gearshape", 0xF493},                          // settings
    {"gearshape.fill", 0xF493},                     // settings
    {"hand.raised.fill", 0xF0AD},                   // block-helper
    {"line.3.horizontal.decrease.circle", 0xF236},  // filter-variant
    {"lock.fill", 0xF33E},                          // lock
    {"paintpalette", 0xF3D8},                       // palette
    {"pause.circle", 0xF3E6},                       // pause-circle-outline
    {"pause.circle.fill", 0xF3E5},                  // pause-circle
    {"person.2.fill", 0xF00E},                      // account-multiple
    {"person.crop.circle", 0xF009},                 // account-circle
    {"play.fill", 0xF40A},                          // play
    {"power", 0xF425},                              // power
    {"rectangle.on.rectangle", 0xF137},             // checkbox-multiple-blank-outline
    {"sparkles", 0xF068},                           // auto-fix
    {"speaker.wave.2.fill", 0xF57E},                // volume-high
    {"sun.max.fill", 0xF5A8},                       // white-balance-sunny
    {"text.bubble", 0xF36A},                        // message-text-outline
    {"timer", 0xF51B},                              // timer
    {"video", 0xF567},                              // video
    {"video.fill", 0xF567},                         // video
    {"wand.and.stars", 0xF068},                     // auto-fix
    {"xmark", 0xF156},                              // close
    {"xmark.circle.fill", 0xF159},                  // close-circle
};

}  // namespace

QFont font(double size) { return Fonts::symbols(size * 24.0 / 20.0); }

std::optional<QString> glyph(std::string_view name) {
  for (const auto& [symbol, codePoint] : kGlyphs)
    if (symbol == name)
      return QString(QChar(codePoint));
  return std::nullopt;
}

void draw(QPainter& painter, const QRectF& box, std::string_view name, double size, const QColor& color) {
  auto text = glyph(name);
  if (!text)
    return;
  painter.save();
  painter.setFont(font(size));
  painter.setPen(color);
  painter.drawText(box, Qt::AlignCenter, *text);
  painter.restore();
}

}  // namespace pondrel::Symbols
