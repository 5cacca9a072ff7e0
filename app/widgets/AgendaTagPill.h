#pragma once

#include "core/planning/DoubleBooking.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace pondrel {

/// The small mark of a meeting that overlaps another (its text in the highlight colour) or
/// follows one right after (quieter); the caller gives the words.
class AgendaTagPill : public QWidget {
  Q_OBJECT
public:
  AgendaTagPill(AgendaTag tag, QString text, QWidget* parent = nullptr);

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
