#include "app/coordinator/AppCoordinator.h"
#include "app/menubar/MenuBarController.h"
#include "app/menubar/MenuPanelModel.h"
#include "app/menubar/MenuPanelWindow.h"
#include "app/menubar/StatusNotifierItem.h"
#include "app/state/SettingsStore.h"

#include "platform/system/MemoryDefaults.h"

#include "support/app/CoordinatorFakes.h"
#include "support/app/EventWaiting.h"
#include "support/app/PrivateBus.h"
#include "support/app/ServiceLog.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMainWindow>
#include <QObject>
#include <QScreen>

#include <gtest/gtest.h>

#include <atomic>

using namespace pondrel;
using pondrel::testing::processEventsUntil;

namespace {

/// A tray host's watcher that only remembers who registered.
class TestWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
  bool hostRegistered() const { return true; }
  QStringList items() const {
    std::vector<QString> items = items_.all();
    return QStringList(items.begin(), items.end());
  }

public Q_SLOTS:
  void RegisterStatusNotifierItem(const QString& service) { items_.add(service); }

private:
  pondrel::testing::ServiceLog<QString> items_;
};

/// A watcher whose one host comes and goes.
class HostWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
  bool hostRegistered() const { return host; }
  std::atomic<bool> host{false};

public Q_SLOTS:
  void RegisterStatusNotifierItem(const QString&) {}
};

/// The host starts or ends, and the watcher says so on the bus.
void setHost(pondrel::testing::PrivateBus& bus, HostWatcher* watcher, bool present) {
  watcher->host = present;
  QDBusMessage signal =
      QDBusMessage::createSignal("/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                 present ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered");
  bus.owner("org.kde.StatusNotifierWatcher").send(signal);
}

/// Reads one property of the item through a connection of the test's own.
QVariant itemProperty(QDBusConnection probe, const QString& service, const QString& name) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  call << QStringLiteral("org.kde.StatusNotifierItem") << name;
  QDBusPendingCall pending = probe.asyncCall(call);
  EXPECT_TRUE(processEventsUntil([&] { return pending.isFinished(); }));
  QDBusPendingReply<QDBusVariant> reply = pending;
  EXPECT_FALSE(reply.isError()) << reply.error().message().toStdString();
  return reply.value().variant();
}

/// Puts a watcher on the bus under the tray's well-known name; none when the bus refused it.
template <typename Watcher>
Watcher* serveWatcher(pondrel::testing::PrivateBus& bus) {
  auto owned = std::make_unique<Watcher>();
  Watcher* watcher = owned.get();
  if (!bus.serve(std::move(owned), "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher"))
    return nullptr;
  return watcher;
}

/// Starts the harness's coordinator with a real tray item on `bus` and returns the item, which
/// the coordinator owns.
MenuBarController& startWithItem(pondrel::testing::CoordinatorHarness& h, QDBusConnection bus) {
  h.store = std::make_unique<SettingsStore>(h.defaults, h.loginItem);
  MenuBarController::Options options;
  options.bus = bus;
  options.now = [&h] { return h.clock.now; };
  options.panelOpened = [] {};
  auto owned = std::make_unique<MenuBarController>(*h.store, options);
  MenuBarController& item = *owned;
  h.built.menuBar = std::move(owned);
  h.menuBar = nullptr;
  h.coordinator = std::make_unique<AppCoordinator>(*h.store, h.accounts, std::move(h.built));
  h.coordinator->start();
  return item;
}

/// An item on a bus that does not exist and with the tray not allowed, so only its panel
/// is left to test.
struct ItemWithoutTray {
  static MenuBarController::Options options() {
    MenuBarController::Options options;
    options.bus = QDBusConnection(QStringLiteral("pondrel-no-bus"));
    options.panelOpened = [] {};
    options.allowSystemTray = false;
    return options;
  }

  MemoryDefaults defaults;
  pondrel::testing::FakeLoginItem loginItem;
  SettingsStore store{defaults, loginItem};
  MenuBarController item{store, options()};
};

}  // namespace

TEST(MenuBarController, RegistersOnTheBusAndItsLabelFollowsTheCoordinatorsCountdown) {
  pondrel::testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  auto* watcher = serveWatcher<TestWatcher>(bus);
  ASSERT_NE(watcher, nullptr);

  pondrel::testing::CoordinatorHarness h;
  h.calendar->stored.push_back(pondrel::testing::meeting("m", h.clock.now + 700));
  MenuBarController& item = startWithItem(h, bus.connect());

  ASSERT_TRUE(processEventsUntil([&] { return item.host() == MenuBarController::Host::statusNotifier; }));
  EXPECT_EQ(watcher->items(), QStringList{item.serviceName()});
  EXPECT_TRUE(item.serviceName().startsWith("org.kde.StatusNotifierItem-"));

  QDBusConnection probe = bus.connect();
  EXPECT_EQ(itemProperty(probe, item.serviceName(), "XAyatanaLabel").toString(), "in 12m");
  EXPECT_EQ(itemProperty(probe, item.serviceName(), "Id").toString(), "pondrel");
  StatusNotifierItem::registerTypes();
  auto tip = qdbus_cast<StatusNotifierToolTip>(itemProperty(probe, item.serviceName(), "ToolTip"));
  EXPECT_EQ(tip.title, "Pondrel");
  EXPECT_EQ(tip.description, "in 12m\nOpens the panel with your next meetings.");
  auto icons = qdbus_cast<StatusNotifierIcons>(itemProperty(probe, item.serviceName(), "IconPixmap"));
  ASSERT_EQ(icons.size(), 2);
  EXPECT_EQ(icons[0].width, 22);
  EXPECT_EQ(icons[0].pixels.size(), 22 * 22 * 4);

  h.scheduler->advance(60);
  h.scheduler->advance(60);
  EXPECT_EQ(itemProperty(probe, item.serviceName(), "XAyatanaLabel").toString(), "in 10m");

  // A click on the item opens the panel at the click, and a second one closes it.
  QDBusMessage click = QDBusMessage::createMethodCall(item.serviceName(), "/StatusNotifierItem",
                                                      "org.kde.StatusNotifierItem", "Activate");
  click << 400 << 30;
  probe.asyncCall(click);
  ASSERT_TRUE(processEventsUntil([&] { return item.isPanelShown(); }));
  EXPECT_EQ(item.panel().width(), 348);
  EXPECT_LE(item.panel().geometry().top(), 34 + 1);
  EXPECT_GE(item.panel().geometry().top(), 30);
  probe.asyncCall(click);
  ASSERT_TRUE(processEventsUntil([&] { return !item.isPanelShown(); }));
}

// A watcher left running by a desktop that draws no tray takes the item and shows it nowhere:
// then Pondrel's window stands in for it, until a host comes and after it goes.
TEST(MenuBarController, AWatcherWithoutAHostLeavesTheItemUnseenAndTheWindowShows) {
  pondrel::testing::PrivateBus bus;
  if (!bus.isRunning())
    GTEST_SKIP() << "dbus-daemon is not available";
  auto* watcher = serveWatcher<HostWatcher>(bus);
  ASSERT_NE(watcher, nullptr);

  pondrel::testing::CoordinatorHarness h;
  MenuBarController& item = startWithItem(h, bus.connect());
  // Until the watcher answered the item counts as shown, so no window flashes up at start.
  EXPECT_TRUE(item.isInTray());
  EXPECT_EQ(h.coordinator->mainWindow(), nullptr);

  auto windowShown = [&] { return h.coordinator->mainWindow() && h.coordinator->mainWindow()->isVisible(); };
  ASSERT_TRUE(processEventsUntil(windowShown));
  EXPECT_FALSE(item.isInTray());
  EXPECT_EQ(item.host(), MenuBarController::Host::none);

  setHost(bus, watcher, true);
  ASSERT_TRUE(processEventsUntil([&] { return item.host() == MenuBarController::Host::statusNotifier; }));
  EXPECT_EQ(h.coordinator->mainWindow(), nullptr);

  setHost(bus, watcher, false);
  ASSERT_TRUE(processEventsUntil(windowShown));
  EXPECT_EQ(item.host(), MenuBarController::Host::none);
}

TEST(MenuBarController, PanelActionsReachTheCoordinatorAfterThePanelClosed) {
  ItemWithoutTray fixture;
  MenuBarController& item = fixture.item;
  EXPECT_EQ(item.host(), MenuBarController::Host::none);
  std::vector<std::pair<MenuBarAction, bool>> received;
  item.onAction = [&](const MenuBarAction& action) { received.emplace_back(action, item.isPanelShown()); };
  auto press = [&](const QString& name) {
    for (auto* button : item.panel().view().column()->findChildren<QAbstractButton*>())
      if (button->accessibleName() == name || button->text() == name) {
        button->click();
        return;
      }
    ADD_FAILURE() << "no " << name.toStdString();
  };

  item.togglePanelAt({200, 10});
  ASSERT_TRUE(item.isPanelShown());
  EXPECT_EQ(item.model().maxHeight(),
            MenuBarController::panelMaxHeight(item.panel().screen()->availableGeometry().height()));
  press("Pause alerts for 1 hour");
  EXPECT_TRUE(received.empty());
  ASSERT_TRUE(processEventsUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], std::make_pair(MenuBarAction::pause(3600), true));

  press("Settings");
  EXPECT_FALSE(item.isPanelShown());
  ASSERT_TRUE(processEventsUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[1], std::make_pair(MenuBarAction::openSettings(), false));

  item.showPanel();
  item.showPanel();
  EXPECT_TRUE(item.isPanelShown());
  item.togglePanel();
  EXPECT_FALSE(item.isPanelShown());
}

TEST(MenuBarController, TheClickThatClosedThePanelFromOutsideDoesNotReopenIt) {
  ItemWithoutTray fixture;
  MenuBarController& item = fixture.item;

  item.itemClicked({300, 5});
  ASSERT_TRUE(item.isPanelShown());
  item.itemClicked({300, 5});
  EXPECT_FALSE(item.isPanelShown());
  item.itemClicked({300, 5});
  EXPECT_TRUE(item.isPanelShown());

  item.panel().close();  // an outside click; the same click then reaches the item
  item.itemClicked({300, 5});
  EXPECT_FALSE(item.isPanelShown());
  item.showPanel();  // a hot key is no such click
  EXPECT_TRUE(item.isPanelShown());
}

#include "MenuBarControllerTest.moc"
