#pragma once

#include <QString>

namespace pondrel {

/// `text` as a tooltip that shows it as it stands. Qt guesses whether a tooltip is rich text
/// from its first line, so a calendar's name or an agent's body holding "<b>" or "<img src=…>"
/// would be drawn as markup, and an image tag would make Qt open that file. The text is
/// escaped and marked as rich text with its line breaks and spaces kept, so the guess always
/// lands on markup that holds nothing but the text. A tooltip longer than a few thousand
/// characters is cut with "…". Empty for an empty text: no tooltip.
QString plainToolTip(const QString& text);

}  // namespace pondrel
