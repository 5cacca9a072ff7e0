#pragma once

#include "app/widgets/HoverButton.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace pondrel {

/// Told whenever a takeover button gains or loses keyboard focus. The takeover window
/// implements it: a button reports to the nearest ancestor that does, so one created
/// outside any takeover (in a picture job) reports to nobody.
class ButtonFocusListener {
public:
  virtual ~ButtonFocusListener() = default;
  virtual void buttonFocusChanged(bool focused) = 0;
};

/// The one button of both takeovers, drawn in the current look. Return, keypad Enter and
/// Space press it while it has keyboard focus (a held key presses it again at every repeat);
/// the button that Return presses takes keyboard focus once it is first shown, so the
/// takeover leaves Return to it. Its geometry includes an outset around the button shape
/// for the focus ring and the hover growth; `outset()` tells layouts how much.
class PondrelButton : public HoverButton {
  Q_OBJECT
public:
  enum class Style { primary, secondary, compact, subtle };

  /// Design sizes before the text scale.
  struct Metrics {
    double fontSize;
    double horizontalPadding;
    double verticalPadding;
  };
  static Metrics metrics(Style style);

  static constexpr double kCornerRadius = 18;
  static constexpr double kRingOffset = 4;
  static constexpr double kRingWidth = 3;
  static constexpr double kHoverScale = 1.03;
  static constexpr int kHoverMilliseconds = 120;
  /// The share of its paddings a tight button keeps.
  static constexpr double kTightHorizontal = 0.55;
  static constexpr double kTightVertical = 0.5;

  struct Content {
    QString title;
    Style style = Style::secondary;
    /// What the screen reader says instead of the title.
    std::optional<QString> spokenLabel;
    std::optional<QString> hint;
    bool pressesOnReturn = false;
    std::function<void()> action;
  };

  /// `textScale` is the surface's alert text scale (`alertTextScale`).
  PondrelButton(Content content, double textScale = 1.0, QWidget* parent = nullptr);
  ~PondrelButton() override;

  Style style() const { return content_.style; }
  bool pressesOnReturn() const { return content_.pressesOnReturn; }
  double textScale() const { return textScale_; }

  QFont labelFont() const;
  double horizontalPadding() const;
  double verticalPadding() const;

  /// Smaller paddings, for a screen too short for the full ones.
  void setTight(bool tight);
  bool isTight() const { return tight_; }
  /// The size the button asks for with or without tight paddings.
  QSize sizeHintWhen(bool tight) const;

  /// The drawn colours at this moment (they follow the look, the hover state and the
  /// desktop's contrast preference).
  QColor fill() const;
  QColor textColor() const;
  /// The border drawn inside the shape's edge: white at 0.9, width 2, under increased
  /// contrast; otherwise none (width 0).
  double borderWidth() const;
  /// Focus ring width: 3 while the button has keyboard focus, else 0.
  double ringWidth() const;

  /// The scale the label is drawn at: up to 1.03 while hovered, 1 with reduced motion.
  double hoverScale() const;
  bool isHoverAnimating() const;

  /// The button shape in widget coordinates.
  QRectF shapeRect() const;
  /// Space around the shape that the ring and the hover growth may paint into.
  QMargins outset() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

signals:
  /// Every change of keyboard focus, also reported to the nearest `ButtonFocusListener`.
  void focusReported(bool focused);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void hoverChanged(bool hovering) override;
  void keyboardFocusChanged(bool focused) override;
  void showEvent(QShowEvent* event) override;
  bool hitButton(const QPoint& position) const override;

private:
  /// The paddings with or without the tight share.
  double horizontalPaddingWhen(bool tight) const;
  double verticalPaddingWhen(bool tight) const;
  QSizeF shapeSize() const { return shapeSize(tight_); }
  QSizeF shapeSize(bool tight) const;
  static QMargins outsetAround(QSizeF shape);

  Content content_;
  double textScale_;
  bool askedForFocus_ = false;
  bool tight_ = false;
  /// 0 not hovered … 1 hovered; animated between the two.
  double hoverProgress_ = 0;
  QVariantAnimation* hoverAnimation_;
};

}  // namespace pondrel
