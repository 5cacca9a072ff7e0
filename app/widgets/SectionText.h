#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

/// The texts every settings section is made of: a header, and captions and notes in the
/// secondary style or in a warning colour. They wrap to the width the form gives them, so
/// long sentences in any language are never cut off.
namespace pondrel::SectionText {

/// A text shown as it stands (names, addresses, sentences a model already looked up).
inline QString plain(const std::string& text) { return QString::fromStdString(text); }

/// The colours of secondary texts, of problems (orange) and of failures (red).
QColor secondary(const QWidget& like);
QColor orange();
QColor red();

/// The section's title above its rows.
QLabel* header(const QString& text, QWidget* parent);
/// A wrapping text in the body font, or the smaller caption font when `caption` is set.
QLabel* note(const QString& text, QWidget* parent, bool caption = false);
/// A note in orange, for a problem the user can do something about.
QLabel* problem(const QString& text, QWidget* parent, bool caption = false);
/// Paints a label's text in `color`.
void setColor(QLabel& label, const QColor& color);
/// Shows `text` in `label`, or hides the label while there is none.
void showText(QLabel& label, const std::optional<std::string>& text);

}  // namespace pondrel::SectionText
