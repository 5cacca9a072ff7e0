#pragma once

#include "app/takeover/TakeoverAction.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace pondrel {

class TakeoverColumn;
class WrappedText;

/// What both takeover views share: the look's background at 0.96 opacity over the whole
/// screen, one centred column padded by 60 on every side, the "PONDREL" label and the key
/// hint at the bottom, and the answer handler every button calls. On a screen too short for
/// everything, the parts give way in one order, each only as far as needed: the label goes,
/// the padding and spacing shrink to their floors, the title shrinks (never below the live
/// line's size, and with large text never below the size it has without; a long title that
/// fitting its lines already made smaller stays at that size), the body gives up
/// lines, the key hint gets smaller, the buttons take smaller paddings, the place keeps one
/// line and the double bookings fold into one. No button and no fact ever goes.
class TakeoverSurface : public QWidget {
  Q_OBJECT
public:
  using ActionHandler = std::function<void(const TakeoverAction&)>;

  ~TakeoverSurface() override;

  static constexpr double kBackgroundOpacity = 0.96;
  static constexpr int kPadding = 60;
  /// How far the padding and the spacing between parts may shrink.
  static constexpr int kPaddingFloor = 16;
  static constexpr double kSpacingFloor = 8;
  /// The smallest fraction of its size the key hint may shrink to.
  static constexpr double kKeyHintSmallest = 0.75;
  /// The order in which parts give way when the column is taller than the screen.
  static constexpr int kLabelGoes = 1;
  static constexpr int kRoomGives = 2;
  static constexpr int kTitleShrinks = 3;
  static constexpr int kBodyShrinks = 4;
  static constexpr int kKeyHintShrinks = 5;
  static constexpr int kButtonsTighten = 6;
  static constexpr int kPlaceFolds = 7;
  static constexpr int kCompanionsFold = 8;

  /// 1.3 with large text, else 1.
  double scale() const { return scale_; }
  TakeoverColumn* column() const { return column_; }
  WrappedText* label() const { return label_; }
  /// The smallest size, in pixels, the title may shrink to for want of height on this
  /// screen. A title long enough to need a smaller size to fit its lines has that size.
  double titleFloor() const;

protected:
  TakeoverSurface(bool largeText, double spacing, ActionHandler onAction, QWidget* parent);

  /// Makes `title` the headline that shrinks in its turn for want of height, never below the
  /// size of `live` (the countdown or the waiting line).
  void setHeadline(WrappedText* title, WrappedText* live);
  /// The same content without large text, never shown: with large text the title is never
  /// drawn smaller than this one draws it on the same screen.
  virtual std::unique_ptr<TakeoverSurface> withoutLargeText() const = 0;

  /// Sends the answer of a button; the handler may close the window holding this view.
  void send(const TakeoverAction& action);
  /// Text in white at `opacity`, plain white under increased contrast.
  static std::function<QColor()> dimmed(double opacity);
  /// The small print under the buttons.
  WrappedText* makeKeyHint(const QString& text);
  /// Lets a text of `column` shrink when the screen is short of height, down to one line at
  /// its smallest size plus `padding`.
  static void letShrink(TakeoverColumn* column, QWidget* child, WrappedText* text, int order, int padding = 0);
  void letShrink(QWidget* child, WrappedText* text, int order, int padding = 0) {
    letShrink(column_, child, text, order, padding);
  }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  void arrange();
  /// The title's size on this screen without large text.
  double plainTitleSize();
  void updateTitleFloor();

  double scale_;
  ActionHandler onAction_;
  TakeoverColumn* column_;
  WrappedText* label_;
  WrappedText* title_ = nullptr;
  WrappedText* live_ = nullptr;
  std::unique_ptr<TakeoverSurface> plain_;
  QSize plainMeasuredAt_;
  double plainTitleSize_ = 0;
};

}  // namespace pondrel
