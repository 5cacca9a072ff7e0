#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QTextLayout;

namespace pondrel {

/// One text of a takeover: wrapped at word boundaries (anywhere inside a word too long for a
/// line) to the width it is given, at most `maxLines` lines. When the text does not fit, its
/// font first shrinks, down to `minimumScale` of its size, and only then is the last line cut
/// with "…". Its colour is asked for at every paint, so it follows the look and the
/// desktop's contrast preference.
class TakeoverText : public QWidget {
  Q_OBJECT
public:
  struct Style {
    QFont font;
    std::function<QColor()> color = {};
    /// 0 for as many lines as the text needs.
    int maxLines = 0;
    /// The smallest fraction of the font size the text may shrink to before it is cut.
    double minimumScale = 1;
    Qt::Alignment alignment = Qt::AlignHCenter;
    /// Extra space between letters, in logical pixels.
    double letterSpacing = 0;
    /// Extra space between lines, in logical pixels.
    double lineSpacing = 0;
    /// Digits of equal width, so a live counter keeps its width.
    bool tabularDigits = false;
  };

  TakeoverText(QString text, Style style, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  /// The font before any shrinking.
  const QFont& textFont() const { return style_.font; }
  int maxLines() const { return style_.maxLines; }
  QColor color() const;

  /// The fraction of the font size the text is drawn at when `width` wide.
  double fittedScale(int width) const;
  /// The lines the text takes at `width`, after shrinking and the line limit.
  int lineCount(int width) const;
  /// Whether the text is cut with "…" at `width`.
  bool isTruncated(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return style_.maxLines != 1; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  struct Fitted {
    int width = -1;
    double scale = 1;
    QString visibleText;
    bool truncated = false;
    int lines = 0;
    double height = 0;
  };

  QFont fontAt(double scale) const;
  /// Lays `text` out in `layout` at `width`; the number of lines it needs (up to a bound).
  int layOut(QTextLayout& layout, const QString& text, const QFont& font, double width, int maxLines) const;
  const Fitted& fitted(int width) const;
  double naturalWidth() const;

  QString text_;
  Style style_;
  mutable Fitted cache_;
};

}  // namespace pondrel
