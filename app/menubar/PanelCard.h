#pragma once

#include <QWidget>

class QPainter;

namespace pondrel {

/// The framed card of the panel's notices (sign-in, calendar access, nothing coming up) and
/// of its quick controls: the content padded 14 on a faint diagonal white gradient with a
/// thin white inner border, as wide as the column.
class PanelCard : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPadding = 14;
  static constexpr double kRadius = 16;

  /// Takes `content` as its child.
  explicit PanelCard(QWidget* content, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QWidget* content_;
};

/// The panel's backdrop: the look's background with the accent and highlight glowing from
/// just above the top edge.
namespace PanelBackground {
void paint(QPainter& painter, const QRectF& rect);
}

}  // namespace pondrel
