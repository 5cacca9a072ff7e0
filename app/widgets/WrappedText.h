#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class QTextLayout;

namespace pondrel {

/// One painted text of the takeovers, the banner and the panel. A wrapping text fills the
/// width it is given, at most `maxLines` lines; when it does not fit, its font first shrinks,
/// down to `minimumScale` of its size, and only then is the last line cut with "…". A
/// one-line text shrinks in proportion to its width down to `minimumScale` and is then cut.
/// A wrapping text given less height than it asks for fits that height the same way: its
/// font shrinks, then its last lines go, the last one kept cut with "…".
/// Its colour is asked for at every paint, so it follows the look and the desktop's
/// contrast preference without a rebuild. It takes no clicks: the row or card under it does.
/// Only the part of a long text that its lines can hold is ever laid out or measured
/// (`TextBounds::shownPart`), so a megabyte of title costs what a long sentence does.
class WrappedText : public QWidget {
  Q_OBJECT
public:
  enum class Wrap {
    /// At word boundaries, and anywhere inside a word too long for a line.
    anywhere,
    /// At word boundaries only, lines spaced by the font's leading, from the top of the box.
    words,
    /// One line, vertically centred in its box.
    none,
  };

  struct Style {
    QFont font;
    /// The text colour at paint time; `Theme::text` when empty.
    std::function<QColor()> color = {};
    Wrap wrap = Wrap::anywhere;
    /// 0 for as many lines as the text needs.
    int maxLines = 0;
    /// The smallest fraction of the font size the text may shrink to before it is cut.
    double minimumScale = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    /// Extra space between letters, in logical pixels.
    double letterSpacing = 0;
    /// Extra space between lines, in logical pixels.
    double lineSpacing = 0;
    /// A ticking counter: it asks for the width of its widest rendering (the same pattern in
    /// the widest digits), shrinks as that rendering would, and is set at the leading edge
    /// of that width, so nothing around it moves as it ticks. Other texts set their digits
    /// with the face's own spacing.
    bool counter = false;
    /// Paints the glyphs of a one-line text with this brush over the text's box instead of
    /// `color`.
    std::function<QBrush(const QRectF&)> brush = {};
    /// A text wrapped `anywhere` and shorter than its box (a one-line text in a taller row)
    /// sits in the box's vertical middle rather than at its top.
    bool centredVertically = true;
  };

  WrappedText(QString text, Style style, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  /// The font before any shrinking.
  const QFont& textFont() const { return style_.font; }
  int maxLines() const { return style_.maxLines; }
  QColor color() const;

  /// The fraction of the font size the text is drawn at when `width` wide.
  double fittedScale(int width) const;
  /// The font at the current width, after shrinking.
  QFont fittedFont() const;
  /// The lines the text takes at `width`, after shrinking and the line limit.
  int lineCount(int width) const;
  /// Whether the text is cut with "…" at `width`.
  bool isTruncated(int width) const;
  /// The text drawn at `width`: all of it, or its first lines with the last one cut with "…".
  QString shownText(int width) const;
  /// The least height it can be given: one line at the smallest scale; 0 when empty.
  int smallestHeight() const;
  /// The height at `width` with every line it may take at the smallest scale it may shrink
  /// to when short of height.
  int heightAtSmallestScale(int width) const;
  /// The smallest fraction of the font size the text may shrink to when it is given less
  /// height than it asks for; until set, `minimumScale`. A text that its width already made
  /// smaller than this keeps the size its width gave it.
  void setShortHeightScale(double scale);
  double minimumScale() const { return style_.minimumScale; }
  double shortHeightScale() const { return shortHeightScale_.value_or(style_.minimumScale); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  struct Fitted {
    double scale = 1;
    QString visibleText;
    bool truncated = false;
    int lines = 0;
    double height = 0;
  };

  QFont fontAt(double scale) const;
  double spacing() const;
  /// Lays `text` out in `layout` at `width`; the number of lines it needs (up to a bound).
  int layOut(QTextLayout& layout, const QString& text, const QFont& font, double width, int maxLines) const;
  /// The fit at `width` within the widget's height when that width is its own and the
  /// height is less than it asks for.
  const Fitted& fitted(int width) const;
  const Fitted& fitted(int width, int heightLimit) const;
  Fitted fitOneLine(int width) const;
  Fitted fitLines(int width, int heightLimit) const;
  /// The smallest scale a fit at `width` may shrink to: for a height limit, the short-height
  /// scale, unless fitting the width alone already went below it.
  double smallestScale(int width, bool forHeight) const;
  double naturalWidth(const QFont& font) const;
  /// The width `line` takes when measured for fitting: a counter's reserved width.
  double measuredWidth(const QString& line, const QFont& font) const;
  /// Where a line starts in a box `width` wide: a counter's reserved width is placed by the
  /// alignment and the line set at its leading edge.
  double counterIndent(const QString& line, const QFont& font, double width) const;
  /// `naturalWidth` at the font before shrinking, measured once per text: layouts ask for it
  /// at every pass.
  double naturalWidth() const;
  /// The lines to lay out to learn whether the text fits its line limit: one past it.
  int linesToTry() const;
  double lineHeight() const;
  void paintOneLine(QPainter& painter, const Fitted& fit);

  QString text_;
  /// The part of `text_` that its lines can show; everything is laid out from it.
  QString shown_;
  Style style_;
  std::optional<double> shortHeightScale_;
  /// The fits worked out so far, by width and the height they had to fit in (0 for as tall
  /// as they need): a column searching for room asks at many widths again and again, and only
  /// a change of the text or its style makes them stale.
  mutable std::map<std::pair<int, int>, Fitted> fits_;
  mutable double naturalWidth_ = -1;
};

}  // namespace pondrel
