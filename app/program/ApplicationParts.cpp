#include "app/program/ApplicationParts.h"

#include "app/accounts/AccountServiceSettings.h"
#include "app/accounts/AccountStore.h"
#include "app/accounts/BrowserAccountSignIn.h"
#include "app/automation/FocusFilterAdaptor.h"
#include "app/automation/FocusFilterHandle.h"
#include "app/automation/FocusFilterState.h"
#include "app/automation/ScriptAdaptor.h"
#include "app/automation/ShortcutRunner.h"
#include "app/automation/ShortcutsAdaptor.h"
#include "app/automation/ShortcutsBridge.h"
#include "app/calendar/LocalCalendarStore.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/deviceaccount/AccountServerClient.h"
#include "app/deviceaccount/AccountSignInModel.h"
#include "app/deviceaccount/AccountSignInSection.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/hotkeys/GlobalShortcuts.h"
#include "app/hotkeys/ShortcutRow.h"
#include "app/hotkeys/ShortcutStore.h"
#include "app/localization/FormatContext.h"
#include "app/localization/L10n.h"
#include "app/localization/Wording.h"
#include "app/program/CoordinatorAutomationHost.h"
#include "app/program/SharedDeviceAccount.h"
#include "app/program/SharedPhoneRelay.h"
#include "app/program/StandardServices.h"
#include "app/relay/PhoneRelay.h"
#include "app/relay/PhoneRelaySection.h"
#include "app/settings/AccountsModel.h"
#include "app/settings/AccountsSection.h"
#include "app/settings/AlertsTab.h"
#include "app/settings/CalendarsTab.h"
#include "app/settings/FiltersTab.h"
#include "app/settings/MeetingsTab.h"
#include "app/settings/SettingsWindowController.h"
#include "app/slack/KeychainSlackStore.h"
#include "app/slack/NetworkSlackHTTP.h"
#include "app/slack/SlackBrowserSignIn.h"
#include "app/slack/SlackStatusSection.h"
#include "app/slack/SlackStatusService.h"
#include "app/sound/AlertSound.h"
#include "app/state/SaveProblems.h"
#include "app/takeover/TakeoverController.h"
#include "app/theme/Theme.h"
#include "app/updates/AppUpdater.h"
#include "app/widgetfeed/WidgetFeed.h"
#include "platform/desktop/DesktopBrowserOpener.h"
#include "platform/desktop/FreedesktopNotifications.h"
#include "platform/files/DataFolder.h"
#include "platform/secrets/LibsecretVault.h"
#include "platform/session/AutostartLoginItem.h"
#include "platform/session/ScreenLock.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"
#include "platform/system/SystemLog.h"
#include "platform/x11/IdleTime.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetReload.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace pondrel {

namespace {

/// The General tab's view of the shared updater, whose controller exists only once a build
/// with an update feed has started it.
SettingsUpdates settingsUpdates() {
  SettingsUpdates updates;
  updates.version = UpdateFeedSettings::fromBuild().appVersion;
  updates.available = [] { return AppUpdater::shared().controller() != nullptr; };
  updates.automaticallyChecks = [] {
    UpdateController* controller = AppUpdater::shared().controller();
    return controller && controller->automaticallyChecks();
  };
  updates.setAutomaticallyChecks = [](bool on) {
    if (UpdateController* controller = AppUpdater::shared().controller())
      controller->setAutomaticallyChecks(on);
  };
  updates.check = [](std::function<void(const std::string&)> done) {
    UpdateController* controller = AppUpdater::shared().controller();
    if (!controller)
      return;
    // A check already running ends for this request too.
    QObject::connect(
        controller, &UpdateController::checkFinished, controller,
        [controller, done = std::move(done)] {
          // Why there is no update, or why the check failed; empty when it found one.
          if (!controller->lastMessage().empty())
            done(controller->lastMessage());
          else if (std::string news = AppUpdater::shared().news(); !news.empty())
            done(news);
          else
            done(L10n::text("Pondrel is up to date."));
        },
        Qt::SingleShotConnection);
    controller->checkInBackground();
  };
  updates.news = [] { return AppUpdater::shared().news(); };
  updates.watch = [](QObject* receiver, std::function<void()> changed) {
    QObject::connect(&AppUpdater::shared(), &AppUpdater::changed, receiver, std::move(changed));
  };
  return updates;
}

/// A save that failed, told on the desktop and in the log; the file and the system's words for the cause.
void tellSaveProblem(Notifications& notifications, const SaveError& error) {
  SystemLog::write("Could not save " + error.file.string() + ": " + error.reason + ".");
  notifications.post(
      L10n::format("Pondrel could not save %@", {error.file.filename().string()}),
      L10n::format("%@: %@. Pondrel keeps what it could not save while it runs, and tries again at the next change.",
                   {error.file.string(), error.reason}));
}

/// A save at quit that failed: the run ends, and what it held with it, but for the messages
/// still in the inbox.
void tellLostSave(const SaveError& error, const AppCoordinator* coordinator) {
  const bool inboxKeeps = coordinator && coordinator->waitingFile() == error.file && coordinator->inboxKeepsMessages();
  SystemLog::write(SaveProblems::lostLine(error, inboxKeeps));
}

}  // namespace

/// What the parts share: they must outlive the stores, sources and services built on them.
struct ApplicationParts::Shared {
  Shared()
      : saves([this](const SaveError& error) { tellSaveProblem(notifications, error); },
              [this](const SaveError& error) { tellLostSave(error, coordinator); }),
        quitting(QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                  [this] { saves.quitting(); })),
        defaults(&saves), loginItem(AutostartLoginItem::forCurrentUser()),
        accountSettings(AccountServiceSettings::fromBuild()), signIn(network, browser, accountSettings),
        slackStore(vault), slackHTTP(network), slackSignIn(browser),
        accountServer(network, AccountServerClient::baseURL(defaults)), deviceAccount(vault, defaults, accountServer),
        shortcuts(defaults) {}
  ~Shared() { QObject::disconnect(quitting); }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  FreedesktopNotifications notifications;
  /// Every store of the user's data reports its saves here: the settings file, the state
  /// files and the widget file.
  SaveProblems saves;
  /// Connected before any store that reports to `saves` is made, so it is heard before their
  /// own saves at quit (slots run in the order they were connected).
  QMetaObject::Connection quitting;
  QSettingsDefaults defaults;
  AutostartLoginItem loginItem;
  LibsecretVault vault;
  QNetworkAccessManager network;
  DesktopBrowserOpener browser;
  AccountServiceSettings accountSettings;
  BrowserAccountSignIn signIn;
  KeychainSlackStore slackStore;
  NetworkSlackHTTP slackHTTP;
  SlackBrowserSignIn slackSignIn;

  // The Focus filter lives for the whole program, so a rule applied while launching holds.
  FocusFilterState focus;
  ShortcutsBridge bridge;
  std::unique_ptr<AutomationHost> host;
  std::function<Date()> now;
  std::vector<QPointer<QObject>> adaptors;
  AccountServerClient accountServer;
  /// The one product account of the run: the relay, the coordinator and the sign-in section
  /// share it.
  DeviceAccountStore deviceAccount;
  /// Made with the settings store it reads the switch from.
  std::unique_ptr<PhoneRelay> relay;
  /// The one store of the hot-key combinations: the hot keys and the settings window share it.
  ShortcutStore shortcuts;
  /// The one alert sound of the run: the takeover's, the banner's and the settings window's
  /// previews and imports, so that each new sound stops the one before.
  AlertSound sounds;
  /// Set by `publish`; the settings window's folder button and the saves at quit reach the
  /// coordinator through it.
  QPointer<AppCoordinator> coordinator;
  /// The settings window's models, kept without a window.
  std::unique_ptr<AccountsModel> accountsModel;
  std::unique_ptr<SubscriptionsModel> subscriptionsModel;
  std::unique_ptr<AccountSignInModel> signInModel;
  SlackStatusService* slack = nullptr;
};

ApplicationParts::ApplicationParts() : shared_(std::make_unique<Shared>()) {}

ApplicationParts::~ApplicationParts() {
  // The adaptors belong to the exported object, which outlives these parts.
  for (const QPointer<QObject>& adaptor : shared_->adaptors)
    delete adaptor.data();
}

std::unique_ptr<TakeoverPresenting> ApplicationParts::makeTakeover() {
  return std::make_unique<TakeoverController>(FormatContext::system, nullptr, &shared_->sounds);
}

std::unique_ptr<SettingsStore> ApplicationParts::makeSettingsStore() {
  return std::make_unique<SettingsStore>(shared_->defaults, shared_->loginItem, Theme::use);
}

std::unique_ptr<AccountManaging> ApplicationParts::makeAccountStore() {
  return std::make_unique<AccountStore>(shared_->defaults, shared_->vault, shared_->signIn);
}

CoordinatorServices ApplicationParts::makeServices(std::unique_ptr<TakeoverPresenting> takeover, SettingsStore& store,
                                                   AccountManaging& accounts) {
  QPointer<SettingsStore> settings(&store);
  CoordinatorServices services = standardServices(
      shared_->defaults, accounts, shared_->vault, shared_->sounds,
      [settings] { return settings && settings->settings().remindersEnabled; }, &shared_->saves);
  services.takeover = std::move(takeover);
  services.menuBar = standardMenuBar(store);
  shared_->now = services.now;
  services.focus = std::make_unique<FocusFilterHandle>(shared_->focus);
  services.hotKeys = std::make_unique<GlobalShortcuts>(shared_->shortcuts);
  services.shortcuts =
      std::make_unique<ShortcutRunner>(ShortcutRunner::standardFolder(), ShortcutRunner::standardInputFolder(),
                                       [](const std::string& line) { SystemLog::write(line); });
  auto slack = std::make_unique<SlackStatusService>(
      shared_->defaults, shared_->slackStore, shared_->slackHTTP, SlackConfig::fromBuild(),
      [signIn = &shared_->slackSignIn](Url address) { return signIn->run(std::move(address)); },
      [](const std::string& line) { SystemLog::write(line); }, SystemClock::now);
  shared_->slack = slack.get();
  services.slack = std::move(slack);
  services.saves = &shared_->saves;
  services.widgetFeed = std::make_unique<WidgetFeed>(
      WidgetFile::url(), [] { return Theme::look(); }, [] { WidgetReload::send(QDBusConnection::sessionBus()); },
      &shared_->saves);
  services.deviceAccount = std::make_unique<SharedDeviceAccount>(shared_->deviceAccount);
  PhoneRelay::Presence presence;
  presence.idleSeconds = [] { return IdleTime::seconds().value_or(0); };
  presence.screenLocked = [lock = ScreenLock::forCurrentSession()] { return lock.isLocked(); };
  shared_->relay = std::make_unique<PhoneRelay>(
      shared_->deviceAccount, shared_->vault, [settings] { return settings && settings->settings().phoneRelayEnabled; },
      std::move(presence));
  services.relay = std::make_unique<SharedPhoneRelay>(*shared_->relay);
  // Made last over the parts above: the coordinator destroys it first.
  SettingsWindowParts parts;
  // By folder, not through the runner: the listing runs on another thread.
  parts.listShortcuts = [folder = ShortcutRunner::standardFolder()] { return ShortcutRunner::list(folder); };
  parts.updates = settingsUpdates();
  parts.makeShortcutRows = [shared = shared_.get(), workspace = services.workspace.get()] {
    return ShortcutRow::forEveryAction(shared->shortcuts, *workspace);
  };
  parts.makeTab =
      tabFactory(store, *services.calendars.composite, services.calendars.unreadable, *services.linkLauncher);
  shared_->accountsModel = std::make_unique<AccountsModel>(accounts);
  shared_->subscriptionsModel = std::make_unique<SubscriptionsModel>(*services.calendars.links);
  shared_->signInModel = std::make_unique<AccountSignInModel>(shared_->deviceAccount);
  Shared* shared = shared_.get();
  parts.reloadAccounts = [shared] { shared->accountsModel->reload(); };
  parts.reloadSignIn = [shared] { shared->signInModel->reload(); };
  parts.refreshCalendars = [shared] { shared->subscriptionsModel->reload(); };
  parts.makePhoneRelaySection = [shared, &store]() -> QWidget* {
    return new PhoneRelaySection(store, *shared->relay, shared->deviceAccount);
  };
  parts.makeSignInSection = [shared]() -> QWidget* { return new AccountSignInSection(*shared->signInModel); };
  auto window = std::make_unique<SettingsWindowController>(store, shared_->defaults, std::move(parts));
  CalendarReload* reload = &window->reload();
  QObject::connect(shared_->accountsModel.get(), &AccountsModel::listChanged, reload, &CalendarReload::bump);
  QObject::connect(shared_->subscriptionsModel.get(), &SubscriptionsModel::listChanged, reload, &CalendarReload::bump);
  services.settingsWindow = std::move(window);
  return services;
}

std::function<QWidget*(SettingsTab)> ApplicationParts::tabFactory(SettingsStore& store, CalendarProviding& calendars,
                                                                  std::function<UnreadableCalendars()> unreadable,
                                                                  MeetingLinkLaunching& links) {
  Shared* shared = shared_.get();
  return [shared, &store, &calendars, unreadable, &links](SettingsTab tab) -> QWidget* {
    switch (tab) {
    case SettingsTab::calendars: {
      CalendarsTab::Seams seams;
      seams.openPrivacySettings = [shared] {
        if (shared->coordinator)
          shared->coordinator->openCalendarFolder();
      };
      seams.remindersDenied = [] { return LocalCalendarStore::refusesAccess(DataFolder::location() / "calendars"); };
      seams.readProblem = [unreadable]() -> std::optional<std::string> {
        if (!unreadable)
          return std::nullopt;
        UnreadableCalendars found = unreadable();
        return Wording::cannotRead(found.paths, found.count);
      };
      return new CalendarsTab(store, calendars, std::move(seams), new AccountsSection(*shared->accountsModel),
                              new SubscriptionsSection(*shared->subscriptionsModel));
    }
    case SettingsTab::alerts:
      return new AlertsTab(store, shared->sounds);
    case SettingsTab::filters:
      return new FiltersTab(store);
    case SettingsTab::meetings:
      return new MeetingsTab(
          store, [&links] { return links.browsers(); }, new SlackStatusSection(*shared->slack));
    default:
      return nullptr;
    }
  };
}

void ApplicationParts::publish(AppCoordinator& coordinator) {
  shared_->coordinator = &coordinator;
  shared_->host = std::make_unique<CoordinatorAutomationHost>(coordinator, shared_->now);
  shared_->bridge.setHost(shared_->host.get());
}

void ApplicationParts::exportAutomation(QObject& object, QDBusConnection bus) {
  shared_->adaptors.emplace_back(new ShortcutsAdaptor(&object, bus, shared_->bridge, FormatContext::system));
  shared_->adaptors.emplace_back(new ScriptAdaptor(&object, bus, shared_->bridge));
  shared_->adaptors.emplace_back(new FocusFilterAdaptor(&object, bus, shared_->focus));
}

void ApplicationParts::startUpdater() { AppUpdater::shared().start(); }

bool ApplicationParts::takeLink(const Url& link) { return shared_->slackSignIn.offer(link); }

}  // namespace pondrel
