#pragma once

#include "app/widgets/HoverButton.h"
#include "app/widgets/SymbolLabel.h"

#include <QColor>
#include <QString>

#include <string>

namespace pondrel {

/// One of the panel's footer buttons ("Test takeover", "Settings", "Quit"): a small symbol
/// and title on a faint rounded rectangle that brightens under the pointer.
class FooterButton : public HoverButton {
  Q_OBJECT
public:
  FooterButton(QString title, std::string symbol, std::function<void()> action, QWidget* parent = nullptr);

  SymbolLabel label() const;
  QColor contentColor() const;
  QColor fillColor() const;
  /// White at 0.9, width 2, under increased contrast; otherwise none (width 0).
  double borderWidth() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

private:
  std::string symbol_;
};

}  // namespace pondrel
