#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace pondrel {

/// A state pill: a glowing dot and a short text ("On watch", "Paused") on a faint capsule.
/// The dot is the look's go colour while all is well and its highlight when something asks
/// for attention.
class StatusPill : public QWidget {
  Q_OBJECT
public:
  StatusPill(QString text, bool attention, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  /// Highlight when asking for attention, else the look's go colour.
  QColor dotColor() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool attention_;
  QString text_;
};

}  // namespace pondrel
