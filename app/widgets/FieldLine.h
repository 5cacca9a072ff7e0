#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QObject;
class QProgressBar;
class QPushButton;
class QWidget;

namespace pondrel {

/// A line of a settings section where a text is typed and acted on: its label, the field
/// that takes the room left (named for screen readers by the label), and the button, for
/// which the small busy bar stands in while the action runs.
struct FieldLine {
  QLineEdit* field = nullptr;
  QPushButton* button = nullptr;
  QProgressBar* busyBar = nullptr;

  /// Puts the line's widgets, made as children of `parent`, on `line`.
  static FieldLine make(QWidget& parent, QHBoxLayout& line, const QString& label, const QString& placeholder,
                        const QString& button);

  /// Runs `act` on Return in the field and on a click of the button, while `context` lives.
  void onSubmit(const QObject& context, const std::function<void()>& act) const;
  /// Shows the button, or the busy bar in its place.
  void setBusy(bool busy) const;
  /// Puts `text` in the field unless it holds it already, so typing keeps its place.
  void setText(const QString& text) const;
};

}  // namespace pondrel
