#pragma once

#include <QLabel>

namespace pondrel {

/// A one-line label that shortens its text in the middle when the row is too narrow, so both
/// ends of a long e-mail address stay readable. The full text is its tool tip.
class ElidedLabel : public QLabel {
public:
  explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pondrel
