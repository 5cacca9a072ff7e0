#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

namespace pondrel {

/// One text of the widget: wrapped into at most `maxLines` lines of the width it is given,
/// shrinking down to `minimumScale` of its size before the last line is cut with an ellipsis.
/// It takes the width its column gives it and the height its lines need, so a long title
/// never pushes the layout wider. Only the part of the text its lines can hold is ever laid
/// out or measured, so the work stays the same however long the title in the file is.
class WidgetText : public QWidget {
  Q_OBJECT

public:
  struct Style {
    QFont font;
    QColor color;
    int maxLines = 1;
    double minimumScale = 1.0;
    /// A ticking counter: it is measured, and so shrinks, as its widest rendering (the same
    /// pattern in the widest digits), so its size holds as it ticks. Its digits keep the
    /// face's own widths.
    bool counter = false;
    /// The most height the lines may take (0: no limit); the text shrinks to stay inside.
    int maxHeight = 0;
    /// The height of a line where it is less than the font's (0: the font's own). The font's
    /// descent stays below the baseline; what gives way is the room the rounded face keeps
    /// above its capitals for accents.
    int lineHeight = 0;
    /// How far the text may move down so that the ink of its first line stays whole: stacked
    /// accents ("Ẫ", "Ǻ") reach above the face's ascent, and higher still above a tight line.
    /// The text moves down as far as its glyphs' real bounds need, up to this, and asks for as
    /// much more height. 0: it keeps its line's box and anything higher is cut off.
    int maxInkRise = 0;
  };

  WidgetText(QString text, Style style, QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(QString text);
  const Style& style() const { return style_; }

  /// What is drawn at `width`: the font after shrinking and the lines, the last one cut.
  struct Fit {
    QFont font;
    QStringList lines;
    bool cut = false;
    /// How far the lines are set down for the first one's ink, within `maxInkRise`.
    int inkRise = 0;
  };
  Fit fit(int width) const;
  /// The font and lines at the current width.
  Fit shown() const { return fit(width()); }
  /// How far the text is set down for its ink at `width`. A one-line text measures the whole
  /// of what it can show, so one that does not shrink is set down as far at every width.
  int inkRise(int width) const { return fit(width).inkRise; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double widthOf(const QString& line, const QFont& font) const;
  /// The height of one line in `font`, the style's shrunk with the font.
  int lineHeight(const QFont& font) const;
  /// Where the first line's baseline lies in its box, before any rise for its ink.
  double baseline(const QFont& font) const;
  /// How far the ink of `lines` reaches above the first line's box, up to `maxInkRise`.
  int inkRise(const QFont& font, const QStringList& lines) const;
  QStringList wrap(const QFont& font, int width) const;
  Fit measure(int width) const;

  QString text_;
  /// The part of `text_` that the lines can show; everything is laid out from it.
  QString shown_;
  Style style_;
  /// The last fit and its width: layout asks for the height and paint for the lines at the
  /// same width, and each fit may lay the text out at several sizes.
  mutable std::optional<std::pair<int, Fit>> lastFit_;
};

/// The join button's drawing: a capsule in the accent colour with its text, padded 10 and 4.
/// It takes no clicks; a click on the widget goes to the widget's link.
class WidgetPill : public QWidget {
  Q_OBJECT

public:
  WidgetPill(QString text, QFont font, QColor textColor, QColor fill, QWidget* parent = nullptr);

  QString text() const { return text_; }
  QColor fill() const { return fill_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString text_;
  /// The part of `text_` one line can show; it is what is measured and drawn.
  QString shown_;
  QFont font_;
  QColor textColor_;
  QColor fill_;
};

}  // namespace pondrel
