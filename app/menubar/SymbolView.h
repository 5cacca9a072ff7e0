#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <string>

namespace pondrel {

/// A symbol of the panel drawn at a size, in a colour read at paint time, so a change of the
/// look shows without a rebuild.
class SymbolView : public QWidget {
public:
  SymbolView(std::string name, double size, std::function<QColor()> color, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string name_;
  double size_;
  std::function<QColor()> color_;
};

}  // namespace pondrel
