#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace pondrel {

/// A small capitalised heading of the panel ("WAITING ON YOU", "LATER"), letter-spaced, in
/// the look's highlight colour. The caller passes the text already localised.
class SectionLabel : public QWidget {
  Q_OBJECT
public:
  explicit SectionLabel(const QString& text, QWidget* parent = nullptr);

  /// The text as shown: upper-cased without a locale.
  const QString& shownText() const { return shown_; }
  QColor color() const;
  QFont textFont() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString shown_;
};

/// A row of a section heading, a spring and something on the right (none for nothing).
QHBoxLayout* headingRow(SectionLabel* heading, QWidget* trailing);

}  // namespace pondrel
