/*
 * Lays out a settings tab as a vertical column of sections with the page's margins and gaps over a
 * flat background. A stretch is kept as the column's last item, and each section is inserted just
 * before it, so sections stack from the top and spare height falls below them. The static helpers
 * build a control, wrap it in a row with its label and append the row to a section's card.
 */
#include "app/settings/FormTab.h"

#include "app/localization/SettingsText.h"
#include "app/settings/SettingsPage.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace pondrel {

FormTab::FormTab(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(SettingsPage::kMargin, SettingsPage::kMargin, SettingsPage::kMargin,
                              SettingsPage::kMargin);
  column_->setSpacing(SettingsPage::kSectionGap);
  // Every insert goes before this stretch, which must stay last.
  column_->addStretch(1);
}

int FormTab::heightAt(int width) const {
  // A layout without height-for-width returns a value of zero or less, and the size hint is used
  // instead.
  int height = layout()->totalHeightForWidth(width);
  return height > 0 ? height : sizeHint().height();
}

QString FormTab::tr(std::string_view key) { return settingsText(key); }

FormTab::Section FormTab::addSection(const QString& header) {
  auto* section = new SettingsSection(header, this);
  column_->insertWidget(column_->count() - 1, section);
  return {section, section->card()};
}

void FormTab::addForeignSection(QWidget* section) {
  if (!section)
    return;
  // Takes ownership, so the section is deleted with the tab.
  section->setParent(this);
  column_->insertWidget(column_->count() - 1, section);
}

void FormTab::addRow(Section& section, QWidget* row) { section.section->addRow(row); }

QLabel* FormTab::help(Section& section, const QString& text) {
  auto* label = new QLabel(text, section.frame);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  // A tenth smaller than the label font; for example, 13 points becomes 11.7.
  font.setPointSizeF(font.pointSizeF() * 0.9);
  label->setFont(font);
  label->setForegroundRole(QPalette::PlaceholderText);
  addRow(section, label);
  return label;
}

QLabel* FormTab::footer(Section& section, const QString& text) {
  section.section->setFooter(text);
  return section.section->footer();
}

SettingsSwitch* FormTab::addSwitch(Section& section, const QString& label) {
  auto* box = new SettingsSwitch;
  addRow(section, new SettingsRow(label, box));
  return box;
}

QWidget* FormTab::addLabelledRow(Section& section, const QString& label, QWidget* control) {
  auto* row = new SettingsRow(label, control);
  addRow(section, row);
  return row;
}

QComboBox* FormTab::addPicker(Section& section, const QString& label) {
  auto* picker = new QComboBox;
  picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  addLabelledRow(section, label, picker);
  return picker;
}

QTimeEdit* FormTab::addTimePicker(Section& section, const QString& label) {
  auto* edit = new QTimeEdit;
  // Shows 24-hour time with minutes, such as 09:30.
  edit->setDisplayFormat(QStringLiteral("HH:mm"));
  addLabelledRow(section, label, edit);
  return edit;
}

QLineEdit* FormTab::addTextField(Section& section, const QString& label, const QString& placeholder) {
  auto* field = new QLineEdit;
  field->setPlaceholderText(placeholder);
  // Wide enough for a sentence, narrow enough to leave its label a line at the smallest window.
  field->setMinimumWidth(200);
  addLabelledRow(section, label, field);
  return field;
}

void FormTab::paintEvent(QPaintEvent*) {
  // Drawn here rather than through autoFillBackground so pictures of the tab, which draw
  // children only, get the same flat background.
  QPainter painter(this);
  // Fills with the palette's window colour on every paint, under the children.
  painter.fillRect(rect(), palette().color(QPalette::Window));
}

}  // namespace pondrel
