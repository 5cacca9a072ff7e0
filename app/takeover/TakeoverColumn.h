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
/// centred children. When the column is taller than the height it may take, what can give
/// way does, in its order, each only as much as is still missing: a child set aside, the
/// padding and spacing down to their floors, a child shrinking down to its smallest height
/// (or, when it snaps, straight to it). Nothing that gave way takes back room that a later
/// step freed, and whatever gave way gives its height back, so the column never keeps a gap.
class TakeoverColumn : public QWidget {
  Q_OBJECT
public:
  explicit TakeoverColumn(double spacing, QMargins padding = {}, QWidget* parent = nullptr);

  /// Adds a child below the others. `maxWidth` 0 means no limit of its own; `fillWidth`
  /// makes it as wide as the column allows (up to its limit) whatever it prefers;
  /// `topPadding` adds room above it.
  void add(QWidget* child, double maxWidth = 0, bool fillWidth = false, double topPadding = 0);

  /// Lets `child` shrink, in `order` among what gives way, down to the height `smallest`
  /// gives for its width. A child that `snaps` has no height between its own and its
  /// smallest (a form of it that takes less room).
  void setShrinks(QWidget* child, int order, std::function<int(int width)> smallest, bool snaps = false);
  /// Lets `child` be set aside, in `order` among what gives way.
  void setGoes(QWidget* child, int order);
  /// Lets the padding and the spacing shrink together, in `order` among what gives way,
  /// down to these floors.
  void setSpacingGives(int order, double spacingFloor, int paddingFloor);
  /// The height the column may take; 0 for any.
  void setAvailableHeight(int height);
  /// Whether `child` is set aside for want of room.
  bool isSetAside(const QWidget* child) const;

  /// The spacing between children and the padding around them at this moment.
  double currentSpacing() const;
  QMargins currentPadding() const;
  /// The height at `width` once everything inside has given way as far as it can.
  int smallestHeightForWidth(int width) const;

  /// Places the children again now, for a column that is never shown.
  void relayout() { arrange(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  enum class Yield { never, goes, shrinks, snaps };

  struct Entry {
    QWidget* widget;
    double maxWidth;
    bool fillWidth;
    double topPadding;
    Yield yield = Yield::never;
    int order = 0;
    /// The smallest height at a width, for a child that shrinks.
    std::function<int(int)> smallest = {};
    bool setAside = false;
  };

  /// How the column is laid out at a width within a height.
  struct Plan {
    /// 1 for the full padding and spacing, 0 for their floors.
    double room = 1;
    /// Each child's height; -1 for a child that takes no room.
    std::vector<int> heights;
    double total = 0;
  };

  Entry* entry(const QWidget* child);
  bool takesPart(const Entry& entry) const;
  double spacingAt(double room) const;
  QMargins paddingAt(double room) const;
  int childWidth(const Entry& entry, int inner) const;
  static int childHeight(const QWidget& widget, int width);
  /// Every child at its own height at `width` with the padding and spacing of `room`,
  /// keeping those already given way.
  void measure(Plan& plan, int width, const std::vector<bool>& gaveWay) const;
  double totalOf(const Plan& plan) const;
  /// The largest room (padding and spacing between floors and full) that fits `available`.
  void fitRoom(Plan& plan, int width, int available, const std::vector<bool>& gaveWay) const;
  Plan plan(int width, int available) const;
  const Plan& planned(int width, int available) const;
  int availableForArrange() const;
  void arrange();
  void forget();

  double spacing_;
  QMargins padding_;
  int availableHeight_ = 0;
  int spacingOrder_ = 0;
  double spacingFloor_ = 0;
  int paddingFloor_ = 0;
  double room_ = 1;
  QList<Entry> entries_;
  mutable bool cached_ = false;
  mutable int cachedWidth_ = -1;
  mutable int cachedAvailable_ = -1;
  mutable Plan cache_;
};

}  // namespace pondrel
