#pragma once

#include "support/app/EventWaiting.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

#include <vector>

namespace pondrel::testing {

/// The button with this text that the section would show, or none.
inline QAbstractButton* shownButton(QWidget& section, const QString& text) {
  for (QAbstractButton* button : section.findChildren<QAbstractButton*>())
    if (button->text() == text && button->isVisibleTo(&section))
      return button;
  return nullptr;
}

/// The texts of the buttons the section would show, in layout order (top to bottom, left
/// to right).
inline std::vector<QString> shownButtons(QWidget& section) {
  section.resize(540, section.sizeHint().height());
  section.adjustSize();
  std::vector<std::pair<QPoint, QString>> found;
  for (QAbstractButton* button : section.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&section))
      found.emplace_back(button->mapTo(&section, QPoint(0, 0)), button->text());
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
