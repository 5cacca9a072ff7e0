#pragma once

#include "app/takeover/TakeoverAction.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace pondrel {

class TakeoverColumn;
class WrappedText;

/// What both takeover views share: the look's background at 0.96 opacity over the whole
/// screen, one centred column padded by 60 on every side, the "PONDREL" label and the key
/// hint at the bottom, and the answer handler every button calls.
class TakeoverSurface : public QWidget {
  Q_OBJECT
public:
  using ActionHandler = std::function<void(const TakeoverAction&)>;

  static constexpr double kBackgroundOpacity = 0.96;
  static constexpr int kPadding = 60;
  /// The order in which parts give way when the column is taller than the screen: the
  /// title shrinks, then the body's lines, then the companions collapse to the rows that
  /// fit, then the small print and the label go, then the meeting's place, and last the
  /// companions altogether.
  static constexpr int kTitleYields = 1;
  static constexpr int kBodyYields = 2;
  static constexpr int kCompanionsYield = 3;
  static constexpr int kExtrasYield = 4;
  static constexpr int kLabelYields = 5;
  static constexpr int kDetailsYield = 6;
  static constexpr int kCompanionsGo = 7;

  /// 1.3 with large text, else 1.
  double scale() const { return scale_; }
  TakeoverColumn* column() const { return column_; }
  WrappedText* label() const { return label_; }

protected:
  TakeoverSurface(bool largeText, double spacing, ActionHandler onAction, QWidget* parent);

  /// Sends the answer of a button; the handler may close the window holding this view.
  void send(const TakeoverAction& action);
  /// Text in white at `opacity`, plain white under increased contrast.
  static std::function<QColor()> dimmed(double opacity);
  /// The small print under the buttons.
  WrappedText* makeKeyHint(const QString& text);
  /// Lets a text of the column shrink when the screen is short of height.
  void letShrink(QWidget* child, WrappedText* text, int order, int padding = 0);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  void arrange();

  double scale_;
  ActionHandler onAction_;
  TakeoverColumn* column_;
  WrappedText* label_;
};

}  // namespace pondrel
