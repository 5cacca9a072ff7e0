/*
 * Makes the page a frameless scroll area that scrolls only vertically, holding one resizable
 * content widget whose column ends in a stretch. addSection inserts above that stretch, so
 * sections stack from the top and spare height gathers below them.
 */
#include "app/settings/SettingsPage.h"

#include <QVBoxLayout>

namespace pondrel {

SettingsPage::SettingsPage(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setBackgroundRole(QPalette::Window);
  content->setAutoFillBackground(true);
  sections_ = new QVBoxLayout(content);
  sections_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  sections_->setSpacing(kSectionGap);
  sections_->addStretch(1);
  setWidget(content);
  viewport()->setBackgroundRole(QPalette::Window);
}

void SettingsPage::addSection(QWidget* section) {
  if (!section)
    return;
  // Before the closing stretch.
  sections_->insertWidget(sections_->count() - 1, section);
}

}  // namespace pondrel
