#pragma once

#include <QString>

/// How much of a text a surface ever lays out. A title or a body comes from a calendar, a feed
/// or an agent and may be any length, but a surface shows it in a few lines: laying out, shaping
/// or measuring the whole of it would cost in proportion to a length nobody sees.
namespace pondrel::TextBounds {

/// More characters than any line of any surface can hold, even at its smallest font.
inline constexpr qsizetype kCharactersPerLine = 500;
/// The lines counted for a text with no line limit of its own.
inline constexpr int kLinesWithoutLimit = 16;

/// The part of `text` that can show in at most `lines` lines (0: no limit of its own): the
/// whole text when it is short enough, otherwise its first characters, cut between two
/// user-perceived characters and ended with "…", so a text that was cut still reads as cut
/// whatever the width.
QString shownPart(const QString& text, int lines);

}  // namespace pondrel::TextBounds
