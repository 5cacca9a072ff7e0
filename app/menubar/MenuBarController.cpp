/*
 * Drives the tray item and its panel. The constructor builds the panel model and window, then
 * tries to publish a StatusNotifierItem on the bus. The answers from the watcher set registered_,
 * hostRegistered_ and hostKnown_, and updateHost turns them, together with the X tray watch, into
 * one host, creating or dropping the classic QSystemTrayIcon as it goes. refreshButton works out
 * the face from state_, the settings, the compact flag and the clock, then pushes it to whichever
 * item exists; it runs on update, on settings and screen changes and on every 30-second tick.
 * Panel actions pass through handle, which closes the panel unless the action keeps it open and
 * gives the action to onAction on a later turn of the event loop.
 */
#include "app/menubar/MenuBarController.h"

#include "app/menubar/MenuPanelModel.h"
#include "app/menubar/MenuPanelWindow.h"
#include "app/menubar/StatusNotifierItem.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Fonts.h"
#include "app/theme/Symbols.h"
#include "app/widgets/PlainToolTip.h"
#include "app/widgets/QtString.h"
#include "platform/system/SystemClock.h"
#include "platform/x11/SystemTrayWatch.h"

#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace pondrel {

namespace {

// Starts at 1 and counts up for each item this process serves, so two controllers in one process
// still get distinct bus names.
int nextItemNumber() {
  static int counter = 0;
  return ++counter;
}

// Fills each empty callable option, so the rest of the controller can call now, formatContext and
// itemIsHidden without testing them first.
MenuBarController::Options withDefaults(MenuBarController::Options options) {
  if (!options.now)
    options.now = [] { return SystemClock::now(); };
  if (!options.formatContext)
    options.formatContext = FormatContext::system;
  if (!options.itemIsHidden)
    options.itemIsHidden = [] { return false; };
  return options;
}

}  // namespace

MenuBarController::MenuBarController(SettingsStore& store, QObject* parent)
    : MenuBarController(store, Options{}, parent) {}

// Members initialise in declaration order, so options_ already holds its defaults when compact_
// copies itemIsHidden from it.
MenuBarController::MenuBarController(SettingsStore& store, Options options, QObject* parent)
    : QObject(parent), store_(store), options_(withDefaults(std::move(options))),
      model_(std::make_unique<MenuPanelModel>()), state_(MenuPanelModel::initialState()),
      compact_(options_.itemIsHidden) {
  Fonts::ensureLoaded();
  // Every action of the panel comes back through handle.
  panel_ = std::make_unique<MenuPanelWindow>(*model_, store_, options_.formatContext,
                                             [this](const MenuBarAction& action) { handle(action); });
  // A click on the classic tray icon that closes the panel is not replayed to the icon.
  panel_->setAttribute(Qt::WA_NoMouseReplay);
  // hidePanel raises hidingPanel_ around its own hide, so the guard timer starts only when
  // something else closed the panel, such as an outside click.
  connect(panel_.get(), &MenuPanelWindow::closed, this, [this] {
    if (!hidingPanel_)
      closedFromOutside_.start();
  });
  // Followed only where Qt draws through X, which is also the only place the icon can dock.
  if (options_.allowSystemTray && QGuiApplication::platformName() == QLatin1String("xcb")) {
    // Only the X build watches for a classic tray, so on other platforms updateHost sees no tray
    // and picks none unless a StatusNotifierItem host shows the item.
    xembedTray_ = new SystemTrayWatch(this);
    connect(xembedTray_, &SystemTrayWatch::changed, this, &MenuBarController::updateHost);
  }
  // This may already call updateHost, which can create the classic icon and draw it before the
  // refresh below.
  startStatusNotifier();
  refreshButton();

  timer_ = new QTimer(this);
  timer_->setInterval(kRefreshMilliseconds);
  connect(timer_, &QTimer::timeout, this, &MenuBarController::refreshTick);
  timer_->start();

  // A screen change can change whether the title fits, so the compact state is told before the
  // face is drawn again.
  auto screensChanged = [this] {
    compact_.screensChanged();
    refreshButton();
  };
  connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
  connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
  connect(qApp, &QGuiApplication::primaryScreenChanged, this, screensChanged);
  // The display mode and the mutes shape the countdown text.
  connect(&store_, &SettingsStore::settingsChanged, this, &MenuBarController::refreshButton);
}

MenuBarController::~MenuBarController() {
  // The bus name and object were claimed only when serviceName_ was set, so a controller that
  // never got onto the bus releases nothing.
  if (!serviceName_.isEmpty()) {
    options_.bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::kItemPath));
    options_.bus.unregisterService(serviceName_);
  }
}

double MenuBarController::panelMaxHeight(double availableHeight) {
  // Leaves 40 below the available height and never goes under the minimum: 1040 available gives
  // 1000, while 300 available gives 320.
  return std::max(availableHeight - 40, kMinimumPanelHeight);
}

bool MenuBarController::keepsPanelOpen(const MenuBarAction& action) {
  switch (action.kind) {
  case MenuBarAction::Kind::pause:
  case MenuBarAction::Kind::clearWaiting:
  case MenuBarAction::Kind::startTimer:
  case MenuBarAction::Kind::clearFinished:
  case MenuBarAction::Kind::cancelTimer:
    return true;
  case MenuBarAction::Kind::join:
  case MenuBarAction::Kind::openWaiting:
  case MenuBarAction::Kind::testAlert:
  case MenuBarAction::Kind::openSettings:
  case MenuBarAction::Kind::openCalendarPrivacySettings:
  case MenuBarAction::Kind::quit:
    return false;
  }
  // Reached only by a value outside the listed cases, which then closes the panel.
  return false;
}

QImage MenuBarController::iconImage(const std::string& iconName, int side) {
  Fonts::ensureLoaded();
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF box(0, 0, side, side);
  // A faint dark edge keeps the light symbol readable on light panels too.
  Symbols::draw(painter, box.translated(0, side / 22.0), iconName, side * 0.82, QColor(0, 0, 0, 110));
  Symbols::draw(painter, box, iconName, side * 0.82, QColor(0xF2, 0xF2, 0xF2));
  return image;
}

Date MenuBarController::now() const { return options_.now(); }

void MenuBarController::update(const MenuBarState& state) {
  // The model gets the same state, and its changed signal reaches the panel, which then decides
  // for itself whether to rebuild.
  state_ = state;
  model_->setState(state);
  refreshButton();
}

bool MenuBarController::isPanelShown() const { return panel_->isVisible(); }

QRect MenuBarController::trayIconGeometry() const { return tray_ ? tray_->geometry() : QRect(); }

void MenuBarController::togglePanel() { togglePanelAt(QCursor::pos()); }

void MenuBarController::showPanel() {
  if (!isPanelShown())
    togglePanel();
}

void MenuBarController::hidePanel() {
  // The flag is lowered again at once, so only the closed signal raised during this hide sees it.
  hidingPanel_ = true;
  panel_->hide();
  hidingPanel_ = false;
}

void MenuBarController::itemClicked(QPoint point) {
  // A click that arrives within 300 ms of an outside close is that same click reaching the item.
  // Closed at 0 ms, a click at 120 ms is dropped, while a click at 400 ms opens the panel.
  if (!isPanelShown() && closedFromOutside_.isValid() && !closedFromOutside_.hasExpired(kReopenGuardMilliseconds))
    return;
  togglePanelAt(point);
}

void MenuBarController::togglePanelAt(QPoint point) {
  if (isPanelShown()) {
    hidePanel();
    return;
  }
  // Some hosts send no position with a click; the pointer is where the user is then.
  if (point.isNull())
    point = QCursor::pos();
  // Without any screen, available stays a box kWidth wide and 900 tall hanging from the point, and
  // the model keeps its last height limit.
  QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  QRect available(point - QPoint(MenuPanelView::kWidth / 2, 0), QSize(MenuPanelView::kWidth, 900));
  if (screen) {
    available = screen->availableGeometry();
    model_->setMaxHeight(panelMaxHeight(available.height()));
  }
  if (options_.panelOpened)
    options_.panelOpened();
  panel_->openAt(point, available);
}

void MenuBarController::handle(const MenuBarAction& action) {
  // The panel closes first, so the coordinator acts on the action only after the panel is gone;
  // the lambda holds its own copy of the action.
  if (!keepsPanelOpen(action))
    hidePanel();
  QTimer::singleShot(0, this, [this, action] {
    if (onAction)
      onAction(action);
  });
}

void MenuBarController::refreshTick() {
  compact_.tick();
  refreshButton();
}

void MenuBarController::refreshButton() {
  // The face draws on the compact flag that the tick above may just have changed.
  face_ = StatusItemFace::of(state_, store_.settings(), compact_.isCompact(), now());
  QImage icon = iconImage(face_.iconName, 44);
  QString spoken = q(face_.spokenLabel);
  QString label = q(face_.label());
  QString toolTip = q(face_.toolTipText());
  if (item_)
    item_->setAppearance(icon, spoken, toolTip, label);
  if (tray_) {
    tray_->setIcon(QIcon(QPixmap::fromImage(icon)));
    tray_->setToolTip(plainToolTip(spoken + QStringLiteral("\n") + toolTip));
  }
  // The fit check is only asked for while the face has a title, and runs after a delay rather than
  // at once.
  if (!face_.title.empty() && compact_.requestCheck())
    QTimer::singleShot(CompactTitle::kCheckDelayMilliseconds, this, &MenuBarController::runFitCheck);
}

void MenuBarController::runFitCheck() {
  // The face is drawn again only when the check reports a change, which keeps this from looping
  // back into itself without end.
  if (compact_.check(!face_.title.empty()))
    refreshButton();
}

void MenuBarController::startStatusNotifier() {
  QDBusConnection& bus = options_.bus;
  // With no bus, the host counts as known at once and updateHost falls back to the classic icon or
  // to none.
  if (!bus.isConnected()) {
    hostKnown_ = true;
    updateHost();
    return;
  }
  item_ = new StatusNotifierItem(this);
  item_->onActivate = [this](QPoint point) { itemClicked(point); };
  // The process id plus the per-process counter keeps this name unique on the bus.
  QString name = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(getpid()).arg(nextItemNumber());
  // If the name cannot be claimed, the item is thrown away and the controller falls back exactly
  // as it does without a bus.
  if (!bus.registerService(name)) {
    delete item_;
    item_ = nullptr;
    hostKnown_ = true;
    updateHost();
    return;
  }
  serviceName_ = name;
  bus.registerObject(
      QString::fromLatin1(StatusNotifierItem::kItemPath), item_,
      QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);

  // A panel that starts (or restarts) later picks the item up again.
  watcher_ = new QDBusServiceWatcher(
      QString::fromLatin1(StatusNotifierItem::kWatcherService), bus,
      QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
  connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, &MenuBarController::registerWithWatcher);
  // With the watcher gone the item is no longer listed anywhere, so both flags drop and updateHost
  // brings back the classic icon.
  connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
    registered_ = false;
    hostRegistered_ = false;
    updateHost();
  });
  // A watcher may run without any host drawing its items (a registry left behind by a
  // desktop that draws no tray); the item counts as shown only while a host is there.
  auto connectHostSignal = [&](const char* signal, const char* slot) {
    // Signals are matched by name to the private slots, which keeps hostRegistered_ current while
    // the item stays registered.
    bus.connect(QString::fromLatin1(StatusNotifierItem::kWatcherService),
                QString::fromLatin1(StatusNotifierItem::kWatcherPath),
                QString::fromLatin1(StatusNotifierItem::kWatcherInterface), QString::fromLatin1(signal), this, slot);
  };
  connectHostSignal("StatusNotifierHostRegistered", SLOT(statusNotifierHostRegistered()));
  connectHostSignal("StatusNotifierHostUnregistered", SLOT(statusNotifierHostUnregistered()));
  QDBusConnectionInterface* daemon = bus.interface();
  // With a watcher already running, hostKnown_ stays false until its answers arrive; host_ stays
  // empty meanwhile, so isInTray reports true.
  if (daemon && daemon->isServiceRegistered(QString::fromLatin1(StatusNotifierItem::kWatcherService))) {
    registerWithWatcher();
    return;
  }
  // No watcher yet: the host is known to be none or the classic tray for now, and the service
  // watcher above catches a later start.
  hostKnown_ = true;
  updateHost();
}

void MenuBarController::registerWithWatcher() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(StatusNotifierItem::kWatcherService), QString::fromLatin1(StatusNotifierItem::kWatcherPath),
      QString::fromLatin1(StatusNotifierItem::kWatcherInterface), QStringLiteral("RegisterStatusNotifierItem"));
  // The watcher identifies the item by its bus name.
  call << serviceName_;
  auto* pending = new QDBusPendingCallWatcher(options_.bus.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    // A refused registration makes the host known at once; updateHost then picks the classic tray
    // or none.
    registered_ = !done->isError();
    if (!registered_) {
      hostKnown_ = true;
      updateHost();
      return;
    }
    // Registered is not the same as shown, so the watcher is asked next whether any host draws
    // items.
    askWhetherAHostIsRegistered();
  });
}

void MenuBarController::askWhetherAHostIsRegistered() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(StatusNotifierItem::kWatcherService), QString::fromLatin1(StatusNotifierItem::kWatcherPath),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  // Reads the IsStatusNotifierHostRegistered property through the standard Properties.Get call.
  call << QString::fromLatin1(StatusNotifierItem::kWatcherInterface)
       << QStringLiteral("IsStatusNotifierHostRegistered");
  auto* pending = new QDBusPendingCallWatcher(options_.bus.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *done;
    // A watcher that cannot say is taken at its word that it shows the items it takes.
    hostRegistered_ = reply.isError() || reply.value().variant().toBool();
    hostKnown_ = true;
    updateHost();
  });
}

void MenuBarController::statusNotifierHostRegistered() {
  hostRegistered_ = true;
  updateHost();
}

void MenuBarController::statusNotifierHostUnregistered() {
  // Another host may still be there; the watcher knows.
  if (registered_)
    askWhetherAHostIsRegistered();
}

void MenuBarController::updateHost() {
  // A StatusNotifierItem host wins over the classic tray; the tray counts only while the X watch
  // sees one present.
  Host next = Host::none;
  if (registered_ && hostRegistered_)
    next = Host::statusNotifier;
  else if (xembedTray_ && xembedTray_->isPresent())
    next = Host::systemTray;
  // The classic icon is kept, or created, for both none and systemTray, so it can dock into a tray
  // that starts later.
  if (next == Host::statusNotifier)
    dropSystemTray();
  else
    useSystemTray();
  // Until the host is known host_ stays empty and nobody is told; after that, only real changes
  // reach onHostChanged.
  if (!hostKnown_ || host_ == next)
    return;
  host_ = next;
  if (onHostChanged)
    onHostChanged();
}

// An empty host_ means the host is still being found out, which counts as in the tray.
bool MenuBarController::isInTray() const { return !host_ || *host_ != Host::none; }

void MenuBarController::useSystemTray() {
  // Never on the offscreen platform, and never a second icon.
  if (!options_.allowSystemTray || QGuiApplication::platformName() == QLatin1String("offscreen") || tray_)
    return;
  // Shown before a tray runs, the icon docks into one that starts later.
  tray_ = new QSystemTrayIcon(this);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Only a primary click or a context click opens the panel; other activations are ignored.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context)
      return;
    QRect icon = tray_->geometry();
    // The panel opens under the middle of the icon's bottom edge, or at the pointer when the icon
    // reports no geometry.
    itemClicked(icon.isValid() ? QPoint(icon.center().x(), icon.bottom()) : QCursor::pos());
  });
  refreshButton();
  tray_->show();
}

void MenuBarController::dropSystemTray() {
  if (!tray_)
    return;
  tray_->hide();
  // Deletion waits for the event loop, while tray_ is cleared at once so useSystemTray may make a
  // fresh icon.
  tray_->deleteLater();
  tray_ = nullptr;
}

}  // namespace pondrel
