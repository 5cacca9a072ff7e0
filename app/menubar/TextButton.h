#pragma once

#include "app/widgets/HoverButton.h"

#include <QFont>
#include <QString>

#include <functional>

namespace pondrel {

/// A plain text button of the panel ("Clear all").
class TextButton : public HoverButton {
public:
  TextButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QFont font() const;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pondrel
