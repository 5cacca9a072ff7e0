#pragma once

#include <QMargins>
#include <QWidget>

namespace pondrel {

/// The framed box of a takeover (the attention body, the double bookings): a rounded
/// rectangle filled with white at 0.07 and edged inside with a 1-point line of white at 0.14,
/// around one content widget with fixed padding.
class TakeoverBox : public QWidget {
  Q_OBJECT
public:
  static constexpr double kFillOpacity = 0.07;
  static constexpr double kBorderOpacity = 0.14;
  static constexpr double kBorderWidth = 1;

  TakeoverBox(QWidget* content, double cornerRadius, QMargins padding, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  double cornerRadius() const { return cornerRadius_; }
  QMargins padding() const { return padding_; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  void arrange();

  QWidget* content_;
  double cornerRadius_;
  QMargins padding_;
};

}  // namespace pondrel
