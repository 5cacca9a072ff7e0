#include "app/settings/FormTab.h"

#include "app/localization/L10n.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace pondrel {
namespace {

constexpr int kSectionGap = 48;
constexpr int kRowGap = 8;

}  // namespace

FormTab::FormTab(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(20, 20, 20, 20);
  column_->setSpacing(kSectionGap);
  column_->addStretch(1);
}

int FormTab::heightAt(int width) const {
  int height = layout()->totalHeightForWidth(width);
  return height > 0 ? height : sizeHint().height();
}

QString FormTab::tr(std::string_view key) { return QString::fromStdString(L10n::text(key)); }

FormTab::Section FormTab::addSection(const QString& header) {
  auto* frame = new QWidget(this);
  auto* rows = new QVBoxLayout(frame);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(kRowGap);
  if (!header.isEmpty()) {
    auto* title = new QLabel(header, frame);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    title->setFont(font);
    rows->addWidget(title);
  }
  column_->insertWidget(column_->count() - 1, frame);
  return {frame, rows};
}

void FormTab::addForeignSection(QWidget* section) {
  if (!section)
    return;
  section->setParent(this);
  column_->insertWidget(column_->count() - 1, section);
}

QColor FormTab::secondaryColor() { return QColor(0x6E, 0x6E, 0x73); }

QLabel* FormTab::help(Section& section, const QString& text) {
  auto* label = new QLabel(text, section.frame);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, secondaryColor());
  label->setPalette(palette);
  section.rows->addWidget(label);
  return label;
}

QLabel* FormTab::footer(Section& section, const QString& text) { return help(section, text); }

QCheckBox* FormTab::addSwitch(Section& section, const QString& label) {
  auto* box = new QCheckBox(label, section.frame);
  section.rows->addWidget(box);
  return box;
}

QWidget* FormTab::addLabelledRow(Section& section, const QString& label, QWidget* control) {
  auto* row = new QWidget(section.frame);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kRowGap);
  auto* text = new QLabel(label, row);
  layout->addWidget(text);
  control->setParent(row);
  // Text fields take the room the label leaves; pickers keep their own width at the right.
  if (qobject_cast<QLineEdit*>(control)) {
    layout->addWidget(control, 1);
  } else {
    layout->addStretch(1);
    layout->addWidget(control);
  }
  section.rows->addWidget(row);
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
  edit->setDisplayFormat(QStringLiteral("HH:mm"));
  addLabelledRow(section, label, edit);
  return edit;
}

QLineEdit* FormTab::addTextField(Section& section, const QString& label, const QString& placeholder) {
  auto* field = new QLineEdit;
  field->setPlaceholderText(placeholder);
  field->setMinimumWidth(200);
  addLabelledRow(section, label, field);
  return field;
}

void FormTab::paintEvent(QPaintEvent*) {
  // Drawn here rather than through autoFillBackground so pictures of the tab, which draw
  // children only, get the same flat background.
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
}

}  // namespace pondrel
