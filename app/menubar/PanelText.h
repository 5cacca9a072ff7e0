#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QTextLayout;

namespace pondrel {

/// One text of the panel. A one-line text shrinks to its minimum scale and is then cut with
/// "…"; a wrapping text keeps its words whole and grows downwards, up to `maxLines` lines
/// (0 for no limit). Its colour is asked for each time it paints, so it follows the look and
/// the contrast preference without a rebuild.
class PanelText : public QWidget {
  Q_OBJECT
public:
  struct Style {
    QFont font{};
    /// The text colour at paint time.
    std::function<QColor()> color{};
    /// Wraps when true; otherwise one line.
    bool wraps = false;
    int maxLines = 0;
    bool tabularDigits = false;
    /// A one-line text may shrink to this fraction of its size before it is cut.
    double minimumScale = 1;
    /// Paints the glyphs with this brush over the text's box instead of `color`.
    std::function<QBrush(const QRectF&)> brush{};
  };

  PanelText(QString text, Style style, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  const QFont& textFont() const { return style_.font; }
  QColor color() const;
  /// The font after shrinking a one-line text to the current width.
  QFont fittedFont() const;
  /// Lines a wrapping text takes at `width`, after the line limit.
  int lineCount(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return style_.wraps; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double naturalWidth(const QFont& font) const;
  void layOut(QTextLayout& layout, double width) const;

  QString text_;
  Style style_;
};

}  // namespace pondrel
