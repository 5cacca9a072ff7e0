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

/// A text shown as it stands (sentences a model already looked up, a field's own contents).
inline QString plain(const std::string& text) { return QString::fromStdString(text); }
/// A name from outside (a calendar's, a feed's or a workspace's name, an account's address, a
/// link's host, a file name) as it stands, cut to what a settings row ever shows of it: a
/// megabyte of name is wrapped, measured and drawn at the cost of a long one.
QString bounded(const std::string& text);
QString bounded(const QString& text);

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
/// Shows `text` in `label`, or hides the label while there is none. The text is bounded like
/// a text with no line limit of its own: a sentence may carry a name from outside.
void showText(QLabel& label, const std::optional<std::string>& text);

}  // namespace pondrel::SectionText
