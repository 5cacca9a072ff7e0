#pragma once

#include "core/planning/DoubleBooking.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace pondrel {

/// The small mark on a later row: "Overlaps" in the highlight colour, or a quieter
/// "Right after".
class AgendaTagPill : public QWidget {
  Q_OBJECT
public:
  explicit AgendaTagPill(AgendaTag tag, QWidget* parent = nullptr);

  AgendaTag tag() const { return tag_; }
  const QString& text() const { return text_; }
  QColor textColor() const;
  QColor fillColor() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  AgendaTag tag_;
  QString text_;
};

}  // namespace pondrel
