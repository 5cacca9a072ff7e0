/*
 * Builds the settings window: a fixed toolbar with one checkable action per tab in an exclusive
 * group, over a stacked widget that holds each tab's page. The constructor fills actions_, pages_
 * and the stack in allSettingsTabs order, so indexOf(tab) addresses all three alike. select()
 * keeps the checked action, the shown page and the window title in step, and only a triggered
 * action also reports to onSelect. takePage lifts a page out of the window and hands it to the
 * caller, who then owns it.
 */
#include "app/settings/SettingsWindowView.h"

#include "app/theme/Symbols.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>

#include <utility>

namespace pondrel {

namespace {

// Draws the symbol at 1x and 2x into separate 24-point pixmaps so the icon stays sharp on
// high-density screens; the 20-point symbol leaves a margin inside the 24-point square.
QIcon symbolIcon(std::string_view name, const QColor& color) {
  QIcon icon;
  for (double scale : {1.0, 2.0}) {
    QPixmap pixmap(QSize(24, 24) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(painter, QRectF(0, 0, 24, 24), name, 20, color);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The enum value serves as the index into actions_, pages_ and the stack, so all three line up
// only while allSettingsTabs lists the tabs in enum order from zero.
std::size_t indexOf(SettingsTab tab) { return static_cast<std::size_t>(tab); }

/// A form taller than the window must scroll: squeezed into the window's height, its rows
/// would overlap.
QWidget* scrolling(QWidget* page) {
  // A page that already scrolls is used as it is; wrapping it would nest a second scroll area.
  if (qobject_cast<QAbstractScrollArea*>(page))
    return page;
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The page stretches to the area's width and, with horizontal scrolling off, only its height
  // scrolls; the viewport's Window role keeps the window background instead of the base colour.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setBackgroundRole(QPalette::Window);
  scroll->setWidget(page);
  return scroll;
}

}  // namespace

SettingsWindowView::SettingsWindowView(const std::array<QWidget*, 9>& pages, QWidget* parent)
    : QMainWindow(parent), stack_(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("settingsWindow"));
  auto* toolbar = new QToolBar(this);
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar->setIconSize({22, 22});
  toolbar->toggleViewAction()->setVisible(false);
  // A little smaller than the pages' text, so more of the nine tabs fit a narrow window.
  QFont labels = toolbar->font();
  labels.setPointSizeF(labels.pointSizeF() * 0.85);
  toolbar->setFont(labels);
  setContextMenuPolicy(Qt::NoContextMenu);
  addToolBar(Qt::TopToolBarArea, toolbar);

  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  QColor symbolColor = palette().color(QPalette::WindowText);
  for (SettingsTab tab : allSettingsTabs) {
    QString name = QString::fromStdString(title(tab));
    auto* action = new QAction(symbolIcon(symbolName(tab), symbolColor), name, group);
    action->setCheckable(true);
    action->setData(QString::fromUtf8(rawValue(tab).data(), static_cast<qsizetype>(rawValue(tab).size())));
    toolbar->addAction(action);
    actions_[indexOf(tab)] = action;
    // A null page becomes an empty widget, so every stack index exists and select() always has a
    // page to show.
    QWidget* page = pages[indexOf(tab)] ? pages[indexOf(tab)] : new QWidget;
    page->setAccessibleName(name);
    pages_[indexOf(tab)] = page;
    // The stack holds the wrapper while pages_ keeps the bare page, so page() returns what was
    // given (or the placeholder).
    stack_->addWidget(scrolling(page));
    // Only a choice of the user (or a trigger()) reports the tab; select() does not.
    connect(action, &QAction::triggered, this, [this, tab] {
      select(tab);
      if (onSelect)
        onSelect(tab);
    });
  }
  setCentralWidget(stack_);
  setMinimumSize(kMinimumSize);
  resize(kDefaultSize);
  // Calling select() rather than trigger() checks the first tab and sets the title without
  // reaching onSelect.
  select(SettingsTab::general);
}

void SettingsWindowView::select(SettingsTab tab) {
  current_ = tab;
  // Checking through the exclusive group unchecks the previously chosen tab's action.
  actions_[indexOf(tab)]->setChecked(true);
  stack_->setCurrentIndex(static_cast<int>(indexOf(tab)));
  setWindowTitle(actions_[indexOf(tab)]->text());
}

QWidget* SettingsWindowView::page(SettingsTab tab) const { return pages_[indexOf(tab)]; }

std::unique_ptr<QWidget> SettingsWindowView::takePage(SettingsTab tab) {
  // exchange leaves null behind, so a second call for the same tab returns null and page() answers
  // null from then on.
  QWidget* page = std::exchange(pages_[indexOf(tab)], nullptr);
  if (!page)
    return nullptr;
  // A scroll area would keep fitting its page to its own size.
  if (auto* scroll = qobject_cast<QScrollArea*>(stack_->widget(static_cast<int>(indexOf(tab))));
      scroll && scroll->widget() == page)
    scroll->takeWidget();
  // Clearing the parent detaches the page, so the returned pointer is its only owner; a wrapped
  // page leaves its empty scroll area in the stack, which is why the tab then shows blank.
  page->setParent(nullptr);
  return std::unique_ptr<QWidget>(page);
}

QAction* SettingsWindowView::action(SettingsTab tab) const { return actions_[indexOf(tab)]; }

}  // namespace pondrel
