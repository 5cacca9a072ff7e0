#pragma once

#include <QWidget>

class QLabel;

namespace pondrel {

/// One row of a settings section: a label on the leading side, wrapped rather than cut when
/// narrow, and a control on the trailing side (a switch, a picker, a button), or none. A
/// control that expands, such as a text field, takes half the row.
class SettingsRow final : public QWidget {
  Q_OBJECT

public:
  SettingsRow(const QString& label, QWidget* trailing = nullptr, QWidget* parent = nullptr);

  QLabel* label() const { return label_; }
  QWidget* trailing() const { return trailing_; }

private:
  QLabel* label_;
  QWidget* trailing_;
};

}  // namespace pondrel
