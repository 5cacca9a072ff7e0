#pragma once

#include "app/localization/FormatContext.h"
#include "app/menubar/CompactTitle.h"
#include "app/menubar/MenuBarControlling.h"
#include "app/menubar/StatusItemFace.h"
#include "core/base/Date.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;
class QSystemTrayIcon;
class QTimer;

namespace pondrel {

class MenuPanelModel;
class MenuPanelWindow;
class SettingsStore;
class StatusNotifierItem;
class SystemTrayWatch;

/// The application's tray item and its panel. The item is a StatusNotifierItem on the
/// session bus: its symbol says whether alerts are paused or something waits, its label
/// (beside the symbol, where the host shows labels) counts down to the next meeting, and its
/// tooltip carries the spoken label. Where no StatusNotifierItem host runs it falls back to
/// a classic tray icon with the text in its tooltip. Which of them a host shows, if any, is
/// followed as hosts and trays come and go. A click opens the panel at the click;
/// panel actions reach the coordinator on the next turn of the event loop, after the panel
/// closed for those that leave it. Main thread only.
class MenuBarController : public QObject, public MenuBarControlling {
  Q_OBJECT
public:
  static constexpr int kRefreshMilliseconds = 30'000;
  static constexpr double kMinimumPanelHeight = 320;
  /// A click on the item this soon after an outside click closed the panel is that click.
  static constexpr int kReopenGuardMilliseconds = 300;

  enum class Host { none, statusNotifier, systemTray };

  struct Options {
    /// The bus the item lives on.
    QDBusConnection bus = QDBusConnection::sessionBus();
    /// The current instant; the system clock when empty.
    std::function<Date()> now;
    /// The locale, zone and clock of the panel's times; the system's when empty.
    FormatContext::Source formatContext;
    /// Whether the item is out of sight; Linux hosts keep items in view, so by default never.
    std::function<bool()> itemIsHidden;
    /// Called each time the panel opens (the application asks the updater for a due check).
    std::function<void()> panelOpened;
    /// Use the classic tray icon where no StatusNotifierItem host answers.
    bool allowSystemTray = true;
  };

  MenuBarController(SettingsStore& store, Options options, QObject* parent = nullptr);
  explicit MenuBarController(SettingsStore& store, QObject* parent = nullptr);
  ~MenuBarController() override;

  void update(const MenuBarState& state) override;
  void togglePanel() override;
  void showPanel() override;
  bool isInTray() const override;

  /// Opens the panel at `point` (the click), or closes it when it is open.
  void togglePanelAt(QPoint point);
  /// A click on the tray item at `point`: toggles the panel, except that the click which
  /// just closed the open panel from outside also reaches the item and must not open it
  /// again at once.
  void itemClicked(QPoint point);

  /// The panel's height limit on a screen whose available area is `availableHeight` tall.
  static double panelMaxHeight(double availableHeight);
  /// Pausing, resuming, clearing alerts and the timer keep the panel open; the rest close it.
  static bool keepsPanelOpen(const MenuBarAction& action);
  /// The tray symbol drawn into a square picture.
  static QImage iconImage(const std::string& iconName, int side);

  const MenuBarState& state() const { return state_; }
  const StatusItemFace& face() const { return face_; }
  Host host() const { return host_.value_or(Host::none); }
  MenuPanelModel& model() const { return *model_; }
  MenuPanelWindow& panel() const { return *panel_; }
  bool isPanelShown() const;
  const CompactTitle& compactTitle() const { return compact_; }
  /// Where the classic tray icon sits on screen; empty without one.
  QRect trayIconGeometry() const;
  /// The bus name the item is served under, empty when it is not on the bus.
  const QString& serviceName() const { return serviceName_; }

  /// One tick of the 30-second refresh.
  void refreshTick();

private slots:
  void statusNotifierHostRegistered();
  void statusNotifierHostUnregistered();

private:
  void hidePanel();
  void handle(const MenuBarAction& action);
  void refreshButton();
  void runFitCheck();
  Date now() const;
  void startStatusNotifier();
  void registerWithWatcher();
  void askWhetherAHostIsRegistered();
  /// Works out the host from what is known, keeps the classic icon unless a StatusNotifierItem
  /// host shows the item, and tells of a change.
  void updateHost();
  void useSystemTray();
  void dropSystemTray();

  SettingsStore& store_;
  Options options_;
  std::unique_ptr<MenuPanelModel> model_;
  std::unique_ptr<MenuPanelWindow> panel_;
  MenuBarState state_;
  StatusItemFace face_;
  CompactTitle compact_;
  QTimer* timer_ = nullptr;
  /// The host last told of through `onHostChanged`; none until the host is known.
  std::optional<Host> host_;
  /// Until the watcher answered, the item is taken to be shown, so nothing flickers at start.
  bool hostKnown_ = false;
  /// The item is registered with a StatusNotifierWatcher...
  bool registered_ = false;
  /// ...which says a host draws its items.
  bool hostRegistered_ = false;
  SystemTrayWatch* xembedTray_ = nullptr;
  StatusNotifierItem* item_ = nullptr;
  QString serviceName_;
  QDBusServiceWatcher* watcher_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  bool hidingPanel_ = false;
  QElapsedTimer closedFromOutside_;
};

}  // namespace pondrel
