/*
 * Checks that SectionList rebuilds its lines from a list of entries and a fill callback, even when
 * the rebuild is started by a click inside a line it replaces. Lines must stay in order, each
 * replaced line must outlive its own click, and the list must hide itself while empty.
 */
#include "app/widgets/SectionList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pondrel;

namespace {

/// The texts of the list's lines, top to bottom.
std::vector<std::string> lineTexts(SectionList& list) {
  std::vector<std::string> texts;
  // Layout items without a widget are skipped, and each line's first button supplies its text.
  for (int index = 0; index < list.layout()->count(); ++index)
    if (QWidget* line = list.layout()->itemAt(index)->widget())
      texts.push_back(line->findChild<QAbstractButton*>()->text().toStdString());
  return texts;
}

}  // namespace

// A line's button that rebuilds the list runs inside the click of a line being replaced.
TEST(SectionList, LinesAreMadeAnewInOrderFromTheirOwnClickAndTheListHidesWhileEmpty) {
  SettingsSection section(QStringLiteral("Links"));
  auto* list = new SectionList(section);
  std::vector<std::string> entries = {"one", "two"};
  std::function<void(const std::string&, QWidget&, QHBoxLayout&)> fill;
  // fill is declared before it is assigned, so the click handler inside it can pass fill itself
  // back to rebuild.
  fill = [&](const std::string& entry, QWidget& line, QHBoxLayout& layout) {
    auto* button = new QPushButton(QString::fromStdString(entry), &line);
    // The handler captures entry by value, because the reference it was given belongs to the
    // rebuild that is running.
    QObject::connect(button, &QPushButton::clicked, list, [&, entry] {
      std::erase(entries, entry);
      list->rebuild(entries, fill);
    });
    layout.addWidget(button);
  };
  list->rebuild(entries, fill);
  EXPECT_EQ(lineTexts(*list), entries);
  EXPECT_TRUE(list->isVisibleTo(&section));

  struct Step {
    const char* clicked;
    std::vector<std::string> left;
  } steps[] = {{"one", {"two"}}, {"two", {}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.clicked);
    QPointer<QWidget> clickedLine;
    // Only lines that are not hidden are searched, because a replaced line can linger hidden until
    // it is deleted.
    for (auto* button : list->findChildren<QPushButton*>())
      if (button->text() == step.clicked && !button->parentWidget()->isHidden())
        clickedLine = button->parentWidget();
    ASSERT_TRUE(clickedLine);
    clickedLine->findChild<QPushButton*>()->click();
    EXPECT_EQ(lineTexts(*list), step.left);
    // The clicked line is hidden at once but survives until deferred deletes run, so the rebuild
    // started by its own click never deletes a widget still handling that click.
    EXPECT_TRUE(clickedLine && clickedLine->isHidden());
    // Processing deferred deletes destroys the old line, and the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(clickedLine);
    EXPECT_EQ(list->isVisibleTo(&section), !step.left.empty());
  }
}
