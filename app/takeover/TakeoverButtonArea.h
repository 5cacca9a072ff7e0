#pragma once

#include <QList>
#include <QWidget>

namespace pondrel {

class PondrelButton;

/// The buttons of a takeover in the first of two arrangements that fits the width it is
/// given: one row (the main buttons, the snooze buttons, then dismiss, 16 apart), else a
/// column of the main buttons and dismiss (16 apart) over the snooze buttons (12 apart), the
/// rows 14 apart. Rows are centred. Hidden buttons take no room. A stacked row still wider
/// than the area goes on over as many rows as it needs, so no button is ever cut off.
/// Given less height than it asks for, its buttons take their tight paddings.
class TakeoverButtonArea : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRowSpacing = 16;
  static constexpr int kSnoozeSpacing = 12;
  static constexpr int kStackSpacing = 14;

  TakeoverButtonArea(QList<PondrelButton*> main, QList<PondrelButton*> snooze, PondrelButton* dismiss,
                     QWidget* parent = nullptr);

  /// Every button in one-row order, hidden ones included.
  QList<PondrelButton*> buttons() const;
  /// Whether the buttons are in two rows at `width`.
  bool isStackedAt(int width) const { return isStackedAt(width, false); }
  bool isStacked() const { return isStackedAt(width(), tight_); }
  /// The height at `width` with every button's paddings tight.
  int tightHeightForWidth(int width) const { return heightAt(width, true); }
  bool isTight() const { return tight_; }
  /// Places the buttons again after one was shown or hidden.
  void relayout();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

private:
  QList<PondrelButton*> shown(const QList<PondrelButton*>& buttons) const;
  static int rowWidth(const QList<PondrelButton*>& row, int spacing, bool tight);
  static int rowHeight(const QList<PondrelButton*>& row, bool tight);
  QList<PondrelButton*> oneRow() const;
  QList<PondrelButton*> topRow() const;
  bool isStackedAt(int width, bool tight) const;
  int heightAt(int width, bool tight) const;
  /// The rows of the stacked arrangement at `width`, each with its spacing.
  QList<QPair<QList<PondrelButton*>, int>> stackedRows(int width, bool tight) const;
  /// Places a row centred in the area's width with its top at `y`.
  void placeRow(const QList<PondrelButton*>& row, int spacing, int y);
  void arrange();

  QList<PondrelButton*> main_;
  QList<PondrelButton*> snooze_;
  PondrelButton* dismiss_;
  bool tight_ = false;
};

}  // namespace pondrel
