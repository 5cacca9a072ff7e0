#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <vector>

namespace pondrel {

/// A vertical stack of a takeover: each child centred across the column, as wide as it
/// prefers but no wider than the column or its own limit, as tall as it needs at that width,
/// with fixed spacing between children. Hidden children take no room. Wrapping texts get
/// their height for the width they are really given, which a box layout does not do for
/// centred children. When the column is taller than the height it may take, the children
/// that can give way do, in their order: one shrinks down to its smallest height, one that
/// can only go is set aside (hidden, and back when there is room again).
class TakeoverColumn : public QWidget {
  Q_OBJECT
public:
  explicit TakeoverColumn(double spacing, QMargins padding = {}, QWidget* parent = nullptr);

  /// Adds a child below the others. `maxWidth` 0 means no limit of its own; `fillWidth`
  /// makes it as wide as the column allows (up to its limit) whatever it prefers;
  /// `topPadding` adds room above it.
  void add(QWidget* child, double maxWidth = 0, bool fillWidth = false, double topPadding = 0);

  /// Lets `child` shrink, in `order` among the others that give way, down to the height
  /// `smallest` gives for its width; with a `lastResortOrder`, it is set aside in that
  /// order when even its smallest height is too much.
  void setShrinks(QWidget* child, int order, std::function<int(int width)> smallest, int lastResortOrder = 0);
  /// Lets `child` be set aside, in `order` among the others that give way.
  void setGoes(QWidget* child, int order);
  /// The height the column may take; 0 for any.
  void setAvailableHeight(int height);
  /// Whether `child` is set aside for want of room.
  bool isSetAside(const QWidget* child) const;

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
    /// 0 when it never gives way.
    int yieldOrder = 0;
    /// The smallest height at a width; none when it can only be set aside.
    std::function<int(int)> smallest = {};
    int lastResortOrder = 0;
    bool setAside = false;
  };

  Entry* entry(const QWidget* child);
  bool takesPart(const Entry& entry) const;
  /// Each child's height at `width` after giving way; -1 for a child that takes no room.
  std::vector<int> heights(int width, int available) const;
  int childWidth(const Entry& entry, int inner) const;
  static int childHeight(const QWidget& widget, int width);
  void arrange();

  double spacing_;
  QMargins padding_;
  int availableHeight_ = 0;
  QList<Entry> entries_;
};

}  // namespace pondrel
