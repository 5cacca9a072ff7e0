#pragma once

#include "support/app/EventWaiting.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

#include <vector>

namespace pondrel::testing {

/// What names a button: its text, or for a switch, which draws none, its row's label.
inline QString buttonName(const QAbstractButton& button) {
  return button.text().isEmpty() ? button.accessibleName() : button.text();
}

/// The button with this name that the section would show, or none.
inline QAbstractButton* shownButton(QWidget& section, const QString& text) {
  for (QAbstractButton* button : section.findChildren<QAbstractButton*>())
    if (buttonName(*button) == text && button->isVisibleTo(&section))
      return button;
  return nullptr;
}

/// Lays the section out at the width of the settings pictures, the nested rows included,
/// without showing it: layouts of widgets never shown wait for a show to place their own.
inline void layOut(QWidget& section) {
  section.resize(540, section.sizeHint().height());
  section.adjustSize();
  for (QWidget* widget : section.findChildren<QWidget*>())
    if (widget->layout())
      widget->layout()->activate();
}

/// Where `widget` stands in the section once laid out.
inline QPoint placeIn(QWidget& section, const QWidget& widget) { return widget.mapTo(&section, QPoint(0, 0)); }

/// The names of the buttons the section would show, in layout order (top to bottom, left
/// to right).
inline std::vector<QString> shownButtons(QWidget& section) {
  layOut(section);
  std::vector<std::pair<QPoint, QString>> found;
  for (QAbstractButton* button : section.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&section))
      found.emplace_back(placeIn(section, *button), buttonName(*button));
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
  });
  std::vector<QString> texts;
  for (const auto& [place, text] : found)
    texts.push_back(text);
  return texts;
}

/// Whether the section would show a label with exactly this text.
inline QLabel* shownLabel(QWidget& section, const QString& text) {
  for (QLabel* label : section.findChildren<QLabel*>())
    if (label->text() == text && label->isVisibleTo(&section))
      return label;
  return nullptr;
}

/// Presses the dialog's button with this text and lets the dialog close.
inline void answer(QMessageBox* dialog, const QString& text) {
  for (QAbstractButton* button : dialog->buttons())
    if (button->text() == text) {
      button->click();
      break;
    }
  QCoreApplication::processEvents();
}

}  // namespace pondrel::testing
