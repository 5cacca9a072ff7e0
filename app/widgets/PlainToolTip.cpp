#include "app/widgets/PlainToolTip.h"

#include "app/theme/TextBounds.h"

namespace pondrel {

namespace {

/// A few thousand characters: more than any name or body a tooltip shows whole, far less
/// than would make a hover wait for its layout.
constexpr int kToolTipLines = 4;

}  // namespace

QString plainToolTip(const QString& text) {
  if (text.isEmpty())
    return {};
  QString escaped = TextBounds::shownPart(text, kToolTipLines).toHtmlEscaped();
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (QChar lineEnd : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
    escaped.replace(lineEnd, u'\n');
  // A line break written as such: the markup reader drops a break at the very end of a
  // paragraph, and a body's last empty lines are part of what it says.
  escaped.replace(QStringLiteral("\n"), QStringLiteral("<br/>"));
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + escaped + QStringLiteral("</p>");
}

}  // namespace pondrel
