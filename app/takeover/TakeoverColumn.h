#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

namespace pondrel {

/// A vertical stack of a takeover: each child centred across the column, as wide as it
/// prefers but no wider than the column or its own limit, as tall as it needs at that width,
/// with fixed spacing between children. Hidden children take no room. Wrapping texts get
/// their height for the width they are really given, which a box layout does not do for
/// centred children.
class TakeoverColumn : public QWidget {
  Q_OBJECT
public:
  explicit TakeoverColumn(double spacing, QMargins padding = {}, QWidget* parent = nullptr);

  /// Adds a child below the others. `maxWidth` 0 means no limit of its own; `fillWidth`
  /// makes it as wide as the column allows (up to its limit) whatever it prefers;
  /// `topPadding` adds room above it.
  void add(QWidget* child, double maxWidth = 0, bool fillWidth = false, double topPadding = 0);

  /// Where children go when the column is `width` wide; recomputed on resize.
  QRect childRect(const QWidget* child) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  struct Entry {
    QWidget* widget;
    double maxWidth;
    bool fillWidth;
    double topPadding;
  };

  int childWidth(const Entry& entry, int inner) const;
  static int childHeight(const QWidget& widget, int width);
  void arrange();

  double spacing_;
  QMargins padding_;
  QList<Entry> entries_;
};

}  // namespace pondrel
