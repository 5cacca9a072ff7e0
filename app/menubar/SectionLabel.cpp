/*
 * Draws a panel heading as upper-cased, letter-spaced bold text in a translucent highlight colour,
 * sized to its text and ending in an ellipsis when narrower. The size hints and painting each
 * rebuild the font from textFont, so measuring and drawing agree. headingRow puts a heading at the
 * left of a margin-free row, then a stretch, then an optional trailing widget.
 */
#include "app/menubar/SectionLabel.h"

#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace pondrel {

namespace {

QString plainUpper(const QString& text) {
  // Letters outside ASCII keep Qt's locale-free mapping; no language rules apply.
  return text.toUpper();
}

}  // namespace

// The upper-cased text is computed once here; shownText, the size hints, painting and the
// accessible name all read this one value.
SectionLabel::SectionLabel(const QString& text, QWidget* parent) : QWidget(parent), shown_(plainUpper(text)) {
  // Clicks pass through to whatever lies beneath the heading.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(shown_);
}

QFont SectionLabel::textFont() const {
  QFont font = Fonts::rounded(10.5, QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  return font;
}

QColor SectionLabel::color() const {
  QColor color = Theme::highlight();
  color.setAlphaF(0.9f);
  return color;
}

QSize SectionLabel::sizeHint() const {
  QFontMetricsF metrics(textFont());
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(shown_))),
          static_cast<int>(std::ceil(metrics.height()))};
}

// A zero minimum width lets layouts squeeze the label below its text width; paintEvent then elides
// instead of clipping.
QSize SectionLabel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void SectionLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(textFont());
  painter.setPen(color());
  // Elided to the current width, so a label narrower than its sizeHint ends in an ellipsis.
  QString text = QFontMetricsF(textFont()).elidedText(shown_, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QHBoxLayout* headingRow(SectionLabel* heading, QWidget* trailing) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(heading);
  // The stretch pushes the trailing widget to the right edge, and it still applies when there is
  // no trailing widget.
  row->addStretch(1);
  if (trailing)
    row->addWidget(trailing);
  return row;
}

}  // namespace pondrel
