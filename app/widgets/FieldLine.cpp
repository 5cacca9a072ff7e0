/*
 * Builds one settings row of caption, line edit, button and busy bar, added left to right into the
 * given layout and owned by the parent widget. The returned FieldLine keeps pointers to the edit,
 * button and bar for later calls.
 */
#include "app/widgets/FieldLine.h"

#include "app/widgets/SettingsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace pondrel {

FieldLine FieldLine::make(QWidget& parent, QHBoxLayout& line, const QString& label, const QString& placeholder,
                          const QString& button) {
  auto* caption = new QLabel(label, &parent);
  caption->setTextFormat(Qt::PlainText);
  FieldLine made;
  made.field = new QLineEdit(&parent);
  made.field->setPlaceholderText(placeholder);
  made.field->setAccessibleName(label);
  caption->setBuddy(made.field);
  made.button = new QPushButton(button, &parent);
  made.busyBar = SettingsSection::busyBar(&parent);
  line.addWidget(caption);
  // Stretch factor 1 gives the field the row's spare width.
  line.addWidget(made.field, 1);
  line.addWidget(made.button);
  line.addWidget(made.busyBar);
  return made;
}

void FieldLine::onSubmit(const QObject& context, const std::function<void()>& act) const {
  // Return in the field and a click on the button run the same action. Both connections end when
  // context is destroyed.
  QObject::connect(field, &QLineEdit::returnPressed, &context, act);
  QObject::connect(button, &QPushButton::clicked, &context, act);
}

void FieldLine::setBusy(bool busy) const {
  // While busy, the button is hidden and the bar is shown in its place.
  button->setVisible(!busy);
  busyBar->setVisible(busy);
}

void FieldLine::setText(const QString& text) const {
  // An equal text is not set again, so the field's cursor and selection stay as they are.
  if (field->text() != text)
    field->setText(text);
}

}  // namespace pondrel
