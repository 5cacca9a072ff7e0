#pragma once

#include "app/widgets/HoverButton.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace pondrel {

/// One choice in a row of choices (lead times, timer lengths, pauses). Chips of a row share
/// its width; a long title shrinks to 0.8 of its size before it is cut. Whether a chip is
/// selected is its owner's business: a click only runs the action. Screen readers hear a
/// button named by the spoken label (else the title), marked selected while it is.
class Chip : public HoverButton {
  Q_OBJECT
public:
  Chip(QString title, bool selected, std::optional<QString> spokenLabel, std::function<void()> action,
       QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  void setSelected(bool selected);

  /// The title font after shrinking to fit the current width.
  QFont titleFont() const;
  QColor textColor() const;
  QColor fillTop() const;
  QColor fillBottom() const;
  QColor borderColor() const;
  double borderWidth() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

private:
  bool selected_;
};

}  // namespace pondrel
