#include "app/widgets/SectionList.h"

namespace pondrel {

SectionList::SectionList(SettingsSection& section) : QWidget(&section), lines_(new QVBoxLayout(this)) {
  lines_->setContentsMargins(0, 0, 0, 0);
  lines_->setSpacing(6);
  section.addRow(this);
}

// The lines are hidden at once and deleted later: a line's button may be the one whose click
// is being handled.
void SectionList::clear() {
  while (QLayoutItem* item = lines_->takeAt(0)) {
    if (QWidget* line = item->widget()) {
      line->hide();
      line->deleteLater();
    }
    delete item;
  }
}

}  // namespace pondrel
