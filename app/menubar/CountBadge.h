#pragma once

#include <QString>
#include <QWidget>

namespace pondrel {

/// The count of waiting alerts on a highlight capsule, beside the "Waiting on you" heading.
class CountBadge : public QWidget {
public:
  CountBadge(long long count, QWidget* parent = nullptr);

  const QString& text() const { return text_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString text_;
};

}  // namespace pondrel
