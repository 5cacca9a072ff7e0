#pragma once

#include "app/accounts/AccountManaging.h"
#include "app/coordinator/AppCoordinator.h"
#include "app/coordinator/CoordinatorServices.h"
#include "app/state/SettingsStore.h"
#include "app/takeover/TakeoverPresenting.h"
#include "core/base/Url.h"

#include <QObject>

#include <cstddef>
#include <memory>
#include <vector>

namespace pondrel {

/// What launching makes, one step each, in the order `AppDelegate` asks for them. The
/// application's own parts are `ApplicationParts`; tests put fakes in.
class LaunchParts {
public:
  virtual ~LaunchParts() = default;

  virtual std::unique_ptr<TakeoverPresenting> makeTakeover() = 0;
  /// The settings store on the user's defaults.
  virtual std::unique_ptr<SettingsStore> makeSettingsStore() = 0;
  /// The connected calendar accounts on the user's defaults.
  virtual std::unique_ptr<AccountManaging> makeAccountStore() = 0;
  /// Everything else the coordinator owns and drives, around the takeover made first.
  virtual CoordinatorServices makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore& store,
                                           AccountManaging& accounts) = 0;
  /// Hands the started coordinator to the automation entry points.
  virtual void publish(AppCoordinator& coordinator) = 0;
  virtual void startUpdater() = 0;
  /// Whether a part waiting for this link (a browser sign-in's callback) took it; a taken
  /// link goes no further.
  virtual bool takeLink(const Url&) { return false; }
};

/// The application's delegate: builds and starts the one coordinator once launching has
/// finished, carries out the links the desktop opens (also those that came before the
/// coordinator existed) and answers a reopen by opening the tray panel. Main thread.
class AppDelegate final : public QObject {
  Q_OBJECT

public:
  /// Links taken from one open request, before the coordinator exists and after; the rest
  /// of that request is dropped. A request of thousands of links would otherwise hold the
  /// main thread (and the bus call) for as long as they take.
  static constexpr std::size_t kLinksPerRequest = 10;

  explicit AppDelegate(std::unique_ptr<LaunchParts> parts, QObject* parent = nullptr);
  ~AppDelegate() override;

  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  /// Builds the takeover, the settings store, the account store and the coordinator, in
  /// this order, starts the coordinator, publishes it, starts the updater, then runs the
  /// links that came early. Once only.
  void applicationDidFinishLaunching();

  /// The desktop asks to open these links, in this order; only the first `kLinksPerRequest`
  /// count. A link the parts take (a sign-in's callback) never reaches the coordinator; the
  /// others run as one batch, with one save and one plan.
  void open(const std::vector<Url>& links);

  /// The user started the running application again: unless a takeover is on screen, the
  /// tray panel opens (if it is not open already), and the task-bar window, when there is one,
  /// comes back with it. Always false: there is nothing more for the platform to bring back.
  bool applicationShouldHandleReopen();

  /// None before launching has finished.
  AppCoordinator* coordinator() const { return coordinator_.get(); }
  const std::vector<Url>& earlyLinks() const { return earlyLinks_; }

private:
  // Declared so that the coordinator goes first and the parts that built it last.
  std::unique_ptr<LaunchParts> parts_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<AccountManaging> accounts_;
  std::unique_ptr<AppCoordinator> coordinator_;
  std::vector<Url> earlyLinks_;
};

}  // namespace pondrel
