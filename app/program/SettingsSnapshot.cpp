/*
 * Writes pictures of the settings window into one folder: first the whole window at each tab, then
 * every tab's page laid out alone and cut into sections. Each picture is saved under a name from a
 * fixed table. The window's parts all come from one Samples object, which holds memory defaults
 * and keyrings, fixed calendars and accounts, and a status service in sample mode. It also holds
 * sounds and workspace actions that do nothing, all wired into a settings window controller. A
 * failed file does not stop the rest; the first reason is returned, and a summary line counting
 * the sections is printed either way.
 */
#include "app/program/SettingsSnapshot.h"

#include "app/accounts/AccountManaging.h"
#include "app/calendar/CalendarProviding.h"
#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/desktop/WorkspaceActions.h"
#include "app/deviceaccount/AccountSignInModel.h"
#include "app/deviceaccount/AccountSignInSection.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/hotkeys/ShortcutRow.h"
#include "app/hotkeys/ShortcutStore.h"
#include "app/program/SnapshotSamples.h"
#include "app/settings/AccountsModel.h"
#include "app/settings/AccountsSection.h"
#include "app/settings/AlertsTab.h"
#include "app/settings/CalendarsTab.h"
#include "app/settings/FiltersTab.h"
#include "app/settings/MeetingsTab.h"
#include "app/settings/SettingsWindowController.h"
#include "app/settings/SettingsWindowView.h"
#include "app/slack/NetworkSlackHTTP.h"
#include "app/slack/SlackConfig.h"
#include "app/slack/SlackStatusSection.h"
#include "app/slack/SlackStatusService.h"
#include "app/slack/SlackTokenStoring.h"
#include "app/sound/AlertSoundPlaying.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Theme.h"
#include "app/updates/UpdateFeedSettings.h"
#include "app/widgets/PictureCutter.h"
#include "app/widgets/PictureWriter.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/system/SystemClock.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>

#include <ostream>

namespace pondrel::SettingsSnapshot {

namespace {

constexpr QSize kWindowSize{720, 640};
// Each page is laid out and drawn 540 wide and 2400 tall before it is cut, so anything below 2400
// pixels is left out of the sections.
constexpr QSize kSectionSize{540, 2400};
// Handed to settle after a tab is shown; the next is handed to it after a page is laid out.
constexpr double kTabWait = 0.6;
constexpr double kSectionWait = 0.5;

/// Five calendars of two sources; never changes and has no events.
class SampleCalendars final : public CalendarProviding {
public:
  bool hasAccess() const override { return true; }
  // Access is granted at once, without suspending.
  QCoro::Task<bool> requestAccess() override { co_return true; }
  std::vector<CalendarInfo> calendars() override {
    return {
        {.id = "work", .title = "Work", .sourceTitle = "Google", .colorHex = "#FF5A36"},
        {.id = "team", .title = "Team events", .sourceTitle = "Google", .colorHex = "#4D9BFF"},
        {.id = "home", .title = "Home", .sourceTitle = "Nextcloud", .colorHex = "#3DDC97"},
        {.id = "family", .title = "Family", .sourceTitle = "Nextcloud", .colorHex = "#AE3EC9"},
        {.id = "holidays", .title = "US Holidays", .sourceTitle = "Nextcloud", .colorHex = "#F08C00"},
    };
  }
  std::vector<MeetingEvent> events(Date, Date) override { return {}; }
};

/// Two connected accounts, one of each service; connecting and tokens are refused.
class SampleAccounts final : public AccountManaging {
public:
  std::vector<ConnectedAccount> accounts() const override {
    return {ConnectedAccount::make(AccountKind::google, "sam@example.com"),
            ConnectedAccount::make(AccountKind::microsoft, "sam@example.org")};
  }
  std::set<std::string> accountsNeedingSignIn() const override { return {}; }
  // Tokens and connecting end as cancelled at once, without suspending.
  QCoro::Task<AccountResult<std::string>> accessToken(ConnectedAccount) override {
    co_return AccountError::cancelled();
  }
  QCoro::Task<AccountResult<ConnectedAccount>> connect(AccountKind) override { co_return AccountError::cancelled(); }
  void remove(const ConnectedAccount&) override {}
};

/// A Slack keyring that holds nothing and keeps nothing.
class SampleSlackStore final : public SlackTokenStoring {
public:
  // Loading finds no connection; saving reports success and keeps nothing.
  QCoro::Task<Loaded> load() override { co_return std::optional<SlackConnection>(); }
  QCoro::Task<Result<Done, SlackError>> save(SlackConnection) override { co_return Done{}; }
  QCoro::Task<> remove() override { co_return; }
};

/// Sounds that play nothing and import nothing.
class SilentSounds final : public AlertSoundPlaying {
public:
  void play(const Request&) override {}
  bool fileExists(const std::string&) const override { return false; }
  std::optional<std::string> importFile(const std::string&) override { return std::nullopt; }
  void removeFile(const std::string&) override {}
};

/// Opens nothing.
class SampleWorkspace final : public WorkspaceActions {
public:
  bool openURL(const Url&) override { return false; }
  void activateApplication(const std::string&) override {}
  void beep() override {}
};

// The holidays calendar is off, and heads-up comes at 600 and 120 seconds (10 and 2 minutes).
// In-person meetings lead by 900 seconds (15 minutes). The team calendar is banner-only with no
// lead time of its own, and the work calendar is full screen 120 seconds ahead with auto-join.
AlertSettings sampleSettings() {
  AlertSettings settings;
  settings.disabledCalendarIDs = {"holidays"};
  settings.headsUpSeconds = {600, 120};
  settings.skipTitleKeywords = {"Focus", "Lunch"};
  settings.workingHoursEnabled = true;
  settings.linksEnabled = true;
  settings.dailyPreviewEnabled = true;
  settings.inPersonLeadSeconds = 900;
  settings.shortcutOnTakeover = "Set Slack to In a meeting";
  settings.calendarRules["team"] =
      CalendarRule{.style = CalendarAlertStyle::bannerOnly, .leadTimeSeconds = std::nullopt, .autoJoin = false};
  settings.calendarRules["work"] =
      CalendarRule{.style = CalendarAlertStyle::fullScreen, .leadTimeSeconds = 120, .autoJoin = true};
  return settings;
}

// The one link the calendar-link provider is made with.
ICSSubscription sampleLink() {
  ICSSubscription link;
  link.id = "s1";
  link.title = "Conference schedule";
  link.colorHex = "#1C7ED6";
  link.url = *Url::parse("https://calendar.example.com/team.ics");
  return link;
}

/// The settings window's parts over samples, wired as the application wires the real ones.
struct Samples {
  // Members are built in declaration order, each after everything it is handed: store after
  // defaults and loginItem, account after vault and server, and http after network. Likewise slack
  // comes after slackStore and http, and each model after its source. Reordering the fields could
  // hand an object one not yet built.
  Samples()
      : store(defaults, loginItem, Theme::use), account(vault, defaults, server), links(std::vector{sampleLink()}),
        shortcuts(defaults), http(network),
        slack(
            defaults, slackStore, http, SlackConfig::fromBuild(), {}, [](const std::string&) {}, SystemClock::now),
        accountsModel(accounts), subscriptionsModel(links), signInModel(account) {
    // These run before the controller exists, so it is made over stores and models that already
    // hold the sample data.
    store.setSettings(sampleSettings());
    store.launchAtLoginPreview = true;
    slack.useSample("Example Workspace", true, "In a meeting");
    subscriptionsModel.reload();
    accountsModel.reload();

    SettingsWindowParts parts;
    parts.sampleShortcutNames =
        std::vector<std::string>{"Dim the office lights", "Log meeting time", "Set Slack to In a meeting"};
    parts.updates.version = UpdateFeedSettings::fromBuild().appVersion;
    // The factories capture this; the Samples object lives through all of write, outlasting every
    // window the controller makes.
    parts.makeShortcutRows = [this] { return ShortcutRow::forEveryAction(shortcuts, workspace); };
    parts.makeSignInSection = [this]() -> QWidget* { return new AccountSignInSection(signInModel); };
    // Four tabs are built here; for every other tab this factory answers nullptr.
    parts.makeTab = [this](SettingsTab tab) -> QWidget* {
      switch (tab) {
      case SettingsTab::calendars:
        return new CalendarsTab(store, calendars, CalendarsTab::Seams{{}, [] { return false; }, {}},
                                new AccountsSection(accountsModel), new SubscriptionsSection(subscriptionsModel));
      case SettingsTab::alerts:
        return new AlertsTab(store, sounds);
      case SettingsTab::filters:
        return new FiltersTab(store);
      case SettingsTab::meetings:
        return new MeetingsTab(
            store, [] { return std::vector<MeetingLinkLaunching::Browser>{}; }, new SlackStatusSection(slack));
      default:
        return nullptr;
      }
    };
    // Made last, once every member its factories reach exists; parts is moved in and not used
    // again.
    controller = std::make_unique<SettingsWindowController>(store, defaults, std::move(parts));
  }

  MemoryDefaults defaults;
  SnapshotSamples::FixedLoginItem loginItem;
  SettingsStore store;
  MemorySecretVault vault;
  SnapshotSamples::OfflineServer server;
  DeviceAccountStore account;
  ICSCalendarProvider links;
  ShortcutStore shortcuts;
  QNetworkAccessManager network;
  NetworkSlackHTTP http;
  SampleSlackStore slackStore;
  SlackStatusService slack;
  SampleCalendars calendars;
  SampleAccounts accounts;
  AccountsModel accountsModel;
  SubscriptionsModel subscriptionsModel;
  AccountSignInModel signInModel;
  SilentSounds sounds;
  SampleWorkspace workspace;
  std::unique_ptr<SettingsWindowController> controller;
};

// QDir joins the two, so folder "out" and name "alerts" give "out/alerts.png".
QString fileIn(const QString& folder, const std::string& name) {
  return QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".png"));
}

}  // namespace

// Entry i of a tab names piece i of its cut page; the table is built once and shared.
const std::map<SettingsTab, std::vector<std::string>>& names() {
  static const std::map<SettingsTab, std::vector<std::string>> table = {
      {SettingsTab::general, {"startup", "keyboard-shortcuts", "updates"}},
      {SettingsTab::calendars, {"accounts", "calendar-links", "calendars", "reminders"}},
      {SettingsTab::alerts, {"alerts", "sound", "heads-up", "snooze", "morning-preview", "screen-sharing"}},
      {SettingsTab::filters, {"calendar-events", "working-hours"}},
      {SettingsTab::meetings, {"meeting-links", "running-late", "slack-status"}},
      {SettingsTab::appearance, {"appearance", "menu-bar"}},
      {SettingsTab::claude, {"claude-and-codex"}},
      {SettingsTab::automation, {"links", "run-shortcut"}},
      {SettingsTab::account, {"account"}},
  };
  return table;
}

// The table holds 3 + 4 + 6 + 2 + 3 + 2 + 1 + 2 + 1 = 24 names, the count the summary expects.
int expectedSections() {
  int count = 0;
  for (const auto& [tab, list] : names())
    count += static_cast<int>(list.size());
  return count;
}

// A piece past the tab's list, or one from a tab absent from the table, is named by the tab's raw
// value and the piece's number counted from one. A fifth calendars piece, at index 4, therefore
// ends in "-5".
std::string sectionName(SettingsTab tab, std::size_t index) {
  auto found = names().find(tab);
  if (found != names().end() && index < found->second.size())
    return found->second[index];
  return std::string(rawValue(tab)) + "-" + std::to_string(index + 1);
}

// The note appears only when the total differs from 24; the tab count is the number of tabs,
// whatever was saved.
std::string summaryLine(int total, const std::string& folder) {
  std::string line = "Wrote " + std::to_string(allSettingsTabs.size()) + " tabs and " + std::to_string(total) +
                     " sections to " + folder;
  if (total != expectedSections())
    line += " (expected " + std::to_string(expectedSections()) + " sections, so some are numbered)";
  return line;
}

// WA_DontShowOnScreen lets show() lay out and polish the page with no window on screen. settle
// then lets it finish before the whole page is drawn and cut.
std::vector<QImage> sections(QWidget& page) {
  page.setAttribute(Qt::WA_DontShowOnScreen);
  page.resize(kSectionSize);
  page.show();
  SnapshotSamples::settle(kSectionWait);
  return PictureCutter::cut(PictureWriter::render(page, kSectionSize));
}

Result<Done, QString> write(const std::string& folder, std::ostream& out) {
  SnapshotSamples::useLightPalette();
  Samples samples;
  QString target = QFile::decodeName(QByteArray::fromStdString(folder));
  // A folder that cannot be made shows as files that cannot be written.
  QDir().mkpath(target);
  Result<Done, QString> outcome;
  // Every file is still attempted after a failure; the first reason is the one reported.
  auto keep = [&outcome](Result<Done, QString> written) {
    if (outcome && !written)
      outcome = std::move(written);
  };

  {
    // Never shown or stored by the controller, so "settingsLastTab" is neither read nor written.
    std::unique_ptr<SettingsWindowView> window = samples.controller->makeWindow();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(kWindowSize);
    // This window lives in its own block and is gone before the section pass makes fresh ones.
    // Each tab is selected, shown, settled, drawn at 720 by 640 and saved as "tab-" followed by
    // its raw value.
    for (SettingsTab tab : allSettingsTabs) {
      window->select(tab);
      window->show();
      SnapshotSamples::settle(kTabWait);
      QImage picture = PictureWriter::render(*window, kWindowSize);
      keep(PictureWriter::save(picture, fileIn(target, "tab-" + std::string(rawValue(tab)))));
    }
  }

  int total = 0;
  for (SettingsTab tab : allSettingsTabs) {
    // A fresh page, taken out of its window so it can be laid out at the cutting size alone.
    std::unique_ptr<SettingsWindowView> window = samples.controller->makeWindow();
    std::unique_ptr<QWidget> page = window->takePage(tab);
    // A tab that yields no page gives no files and adds nothing to total, which the summary's
    // expected count then shows.
    std::vector<QImage> pieces = page ? sections(*page) : std::vector<QImage>{};
    for (std::size_t index = 0; index < pieces.size(); ++index)
      keep(PictureWriter::save(pieces[index], fileIn(target, sectionName(tab, index))));
    total += static_cast<int>(pieces.size());
  }

  // Printed even when some file failed. It is flushed so it is written out before write returns to
  // a caller that may report the failure on another stream.
  out << summaryLine(total, folder) << '\n';
  out.flush();
  return outcome;
}

}  // namespace pondrel::SettingsSnapshot
