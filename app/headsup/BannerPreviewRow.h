#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace pondrel {

/// One meeting of the daily preview: its start time in a fixed column and its title on one
/// line, cut with "…", both on one baseline. The screen reader reads the row as one element.
class BannerPreviewRow : public QWidget {
  Q_OBJECT
public:
  static constexpr double kTimeColumn = 66;
  static constexpr double kSpacing = 8;
  static constexpr double kFontSize = 12.5;

  BannerPreviewRow(QString time, QString title, double scale, QWidget* parent = nullptr);

  const QString& time() const { return time_; }
  const QString& title() const { return title_; }
  QFont timeFont() const;
  QFont titleFont() const;
  double timeColumnWidth() const { return kTimeColumn * scale_; }
  /// Where the title starts.
  double titleX() const { return timeColumnWidth() + kSpacing; }
  /// The title as drawn at the current width.
  QString shownTitle() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString time_;
  QString title_;
  double scale_;
};

}  // namespace pondrel
