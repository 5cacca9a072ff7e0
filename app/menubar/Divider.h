#pragma once

#include <QWidget>

namespace pondrel {

/// A one-pixel hairline across a card of the panel.
class Divider : public QWidget {
public:
  explicit Divider(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pondrel
