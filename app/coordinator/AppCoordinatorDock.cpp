#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace pondrel {

namespace {

/// While no tray shows Pondrel, its task-bar window is the only way back to it: the user's
/// closing the window (through the window system) then minimises it, so that it stays in the
/// task bar. Beside a tray, closing hides it. A close the program asks for itself, as quitting
/// does, is never refused: a refused one would stop the quit.
class MinimiseWithoutTray final : public QObject {
public:
  MinimiseWithoutTray(std::function<bool()> inTray, QObject* parent) : QObject(parent), inTray_(std::move(inTray)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Close || !event->spontaneous() || !window || inTray_())
      return QObject::eventFilter(watched, event);
    event->ignore();
    window->showMinimized();
    return true;
  }

private:
  std::function<bool()> inTray_;
};

}  // namespace

void AppCoordinator::MainWindowDeleter::operator()(QMainWindow* window) const { delete window; }

void AppCoordinator::reopen() {
  if (services_.takeover->isShowing())
    return;
  // A window the user closed or minimised comes back with the panel.
  if (QMainWindow* window = mainWindow_.get()) {
    window->showNormal();
    window->raise();
    window->activateWindow();
  }
  services_.menuBar->showPanel();
}

// A tray application has no window of its own; with "Show in the task bar" on (showInDock),
// or while no tray on the desktop shows its item, it shows one that carries the application
// menu, so that the program can be found in the task bar.
void AppCoordinator::applyDockSetting() {
  const bool inTray = services_.menuBar->isInTray();
  const bool wanted = settings().showInDock || !inTray;
  if (wanted != (mainWindow_ != nullptr)) {
    if (!wanted) {
      mainWindow_.reset();
      return;
    }
    makeMainWindow();
    mainWindow_->show();
  }
  if (auto* note = mainWindow_ ? mainWindow_->findChild<QWidget*>(QStringLiteral("trayNote")) : nullptr)
    note->setVisible(!inTray);
}

void AppCoordinator::makeMainWindow() {
  mainWindow_.reset(new QMainWindow());
  QMainWindow& window = *mainWindow_;
  window.setWindowTitle(QStringLiteral("Pondrel"));
  // Closing it hides it, or minimises it while no tray shows Pondrel; only the quit request
  // ends the program.
  window.setAttribute(Qt::WA_QuitOnClose, false);
  window.resize(360, 120);
  QPointer<AppCoordinator> self(this);
  window.installEventFilter(
      new MinimiseWithoutTray([self] { return !self || self->services_.menuBar->isInTray(); }, &window));

  QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Pondrel"));
  QAction* settingsItem = menu->addAction(QString::fromStdString(L10n::text("Settings…")));
  settingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  QObject::connect(settingsItem, &QAction::triggered, this, [self] {
    if (self)
      self->services_.settingsWindow->show();
  });
  menu->addSeparator();
  QAction* quitItem = menu->addAction(QString::fromStdString(L10n::text("Quit Pondrel")));
  quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  QObject::connect(quitItem, &QAction::triggered, this, [] { QCoreApplication::quit(); });

  // Without a tray, this window is the only way to the panel; it says why it is there.
  auto* note = new QWidget();
  note->setObjectName(QStringLiteral("trayNote"));
  auto* layout = new QVBoxLayout(note);
  auto* why = new QLabel(QString::fromStdString(
      L10n::text("No tray on this desktop shows Pondrel, so Pondrel keeps this window in the task bar.")));
  why->setTextFormat(Qt::PlainText);
  why->setWordWrap(true);
  layout->addWidget(why);
  auto* openPanel = new QPushButton(QString::fromStdString(L10n::text("Open the panel")));
  QObject::connect(openPanel, &QPushButton::clicked, this, [self] {
    if (self)
      self->services_.menuBar->showPanel();
  });
  layout->addWidget(openPanel, 0, Qt::AlignLeft);
  layout->addStretch();
  window.setCentralWidget(note);
}

}  // namespace pondrel
