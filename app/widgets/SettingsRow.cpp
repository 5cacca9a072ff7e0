#include "app/widgets/SettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pondrel {

SettingsRow::SettingsRow(const QString& label, QWidget* trailing, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), trailing_(trailing) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  // A policy set whole would drop the height-for-width that wrapping turned on; without it the
  // row is as tall as the label's guess at a narrow width, two or three lines for one.
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  label_->setSizePolicy(policy);
  layout->addWidget(label_, 1);
  if (trailing_) {
    trailing_->setParent(this);
    trailing_->setAccessibleName(label);
    // A field to type in shares the row with its label; held to its hint it would cut off
    // what it holds. Other controls keep their own width at the trailing edge.
    if (trailing_->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
      layout->addWidget(trailing_, 1, Qt::AlignVCenter);
    else
      layout->addWidget(trailing_, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace pondrel
