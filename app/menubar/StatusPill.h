#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace pondrel {

/// The state pill of the panel header: a glowing dot and "Paused", "Holding: sharing" or
/// "On watch" on a faint capsule.
class StatusPill : public QWidget {
  Q_OBJECT
public:
  StatusPill(bool paused, bool holding, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  /// Highlight while paused or holding, else the look's go colour.
  QColor dotColor() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool paused_;
  bool holding_;
  QString text_;
};

}  // namespace pondrel
