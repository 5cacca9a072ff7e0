#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class QTextLayout;

namespace pondrel {

/// One text of the banner: wrapped at word boundaries to the width it is given, at most
/// `maxLines` lines (the last one cut with "…"), optionally with digits of equal width so a
/// live countdown keeps its width. Its colour is read when it paints, so it follows the
/// desktop's contrast preference.
class BannerText : public QWidget {
  Q_OBJECT
public:
  struct Style {
    QFont font;
    /// White at this opacity (plain white under increased contrast); none for `Theme::text`.
    std::optional<double> dimmedOpacity;
    /// 0 for as many lines as the text needs.
    int maxLines = 0;
    bool tabularDigits = false;
  };

  BannerText(QString text, Style style, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  const QFont& textFont() const { return style_.font; }
  int maxLines() const { return style_.maxLines; }
  QColor color() const;

  /// Lines the text takes at `width`, after the line limit.
  int lineCount(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  /// Lays the text out at `width`; `visibleText` is what fits within the line limit.
  void layOut(QTextLayout& layout, double width, QString& visibleText) const;
  double naturalWidth() const;

  QString text_;
  Style style_;
};

}  // namespace pondrel
