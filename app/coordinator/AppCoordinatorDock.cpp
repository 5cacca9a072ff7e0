#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace pondrel {

void AppCoordinator::MainWindowDeleter::operator()(QMainWindow* window) const { delete window; }

// A tray application has no window of its own; with the Dock setting on, it shows one that
// carries the application menu, so that the program can be found in the task bar.
void AppCoordinator::applyDockSetting() {
  const bool wanted = settings().showInDock;
  if (wanted == (mainWindow_ != nullptr))
    return;
  if (!wanted) {
    mainWindow_.reset();
    return;
  }
  makeMainWindow();
  mainWindow_->show();
}

void AppCoordinator::makeMainWindow() {
  mainWindow_.reset(new QMainWindow());
  QMainWindow& window = *mainWindow_;
  window.setWindowTitle(QStringLiteral("Pondrel"));
  // Closing it hides it; only the quit request ends the program.
  window.setAttribute(Qt::WA_QuitOnClose, false);
  window.resize(360, 120);

  QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Pondrel"));
  QAction* settingsItem = menu->addAction(QString::fromStdString(L10n::text("Settings…")));
  settingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  QPointer<AppCoordinator> self(this);
  QObject::connect(settingsItem, &QAction::triggered, this, [self] {
    if (self)
      self->services_.settingsWindow->show();
  });
  menu->addSeparator();
  QAction* quitItem = menu->addAction(QString::fromStdString(L10n::text("Quit Pondrel")));
  quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  QObject::connect(quitItem, &QAction::triggered, this, [] { QCoreApplication::quit(); });
}

}  // namespace pondrel
