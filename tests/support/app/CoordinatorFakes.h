#pragma once

#include "app/coordinator/AppCoordinator.h"
#include "app/coordinator/CoordinatorServices.h"
#include "app/menubar/MenuBarState.h"
#include "core/companion/RelayPolicy.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/FakeAccounts.h"
#include "support/app/FakeCalendar.h"
#include "support/app/FakeWorkspace.h"
#include "support/platform/FakeLoginItem.h"
#include "support/platform/RecordedSaves.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Fakes of every collaborator of the coordinator, and a harness that builds a coordinator on
// them with a clock the test moves by hand.

namespace pondrel::testing {

// The one clock the harness and FakeScheduler read; advance adds seconds, e.g. advance(90) moves
// 10:00:00 to 10:01:30.
struct FakeClock {
  Date now = Date::fromUnix(1767261600);  // 2026-01-01 10:00 UTC, a Thursday
  void advance(double seconds) { now += seconds; }
};

/// Runs scheduled work only when the test says the time has come.
class FakeScheduler final : public Scheduler {
public:
  // Held by shared_ptr in the scheduler's list and by weak_ptr in its handle, so dropping the
  // handle can mark it dead without the list losing track of it.
  struct Entry {
    Date at;
    double tolerance = 0;
    double interval = 0;  // 0 for one-shot work
    std::function<void()> action;
    // Cleared once one-shot work has run or its handle is destroyed; dead entries are skipped and
    // swept out on the next add.
    bool alive = true;
  };

  explicit FakeScheduler(FakeClock& clock) : clock_(clock) {}

  // The tolerance is only recorded for oneShotTolerances; it never changes when runDue runs the
  // work.
  std::unique_ptr<Wake> at(Date at, double tolerance, std::function<void()> action) override {
    return add(Entry{at, tolerance, 0, std::move(action)});
  }
  // The first run comes one interval after the present instant, e.g. every(60) at 10:00:00 is
  // first due at 10:01:00.
  std::unique_ptr<Wake> every(double seconds, std::function<void()> action) override {
    return add(Entry{clock_.now + seconds, 0, seconds, std::move(action)});
  }

  /// The instants of the pending one-shot work, earliest first.
  std::vector<Date> oneShots() const {
    // Repeating work is left out; only live one-shot work counts.
    std::vector<Date> dates;
    for (const auto& entry : entries_)
      if (entry->alive && entry->interval == 0)
        dates.push_back(entry->at);
    std::sort(dates.begin(), dates.end());
    return dates;
  }
  // Unlike oneShots, these stay in the order the work was added.
  std::vector<double> oneShotTolerances() const {
    std::vector<double> tolerances;
    for (const auto& entry : entries_)
      if (entry->alive && entry->interval == 0)
        tolerances.push_back(entry->tolerance);
    return tolerances;
  }
  int repeatingCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& entry) { return entry->alive && entry->interval > 0; }));
  }

  /// Runs, earliest first, everything due at the clock's present instant.
  void runDue() {
    // One entry is picked per round rather than walking the list once, so work that an action adds
    // or cancels is seen in the next round; on equal instants the earlier-added entry wins, since
    // only a strictly earlier instant replaces next.
    for (;;) {
      std::shared_ptr<Entry> next;
      for (const auto& entry : entries_)
        if (entry->alive && entry->at <= clock_.now && (!next || entry->at < next->at))
          next = entry;
      if (!next)
        return;
      // Repeating work moves on one interval before it runs, so after a jump it stays due and runs
      // again in later rounds, e.g. every(60) followed by advance(180) runs three times; one-shot
      // work is dead before its action runs.
      if (next->interval > 0)
        next->at += next->interval;
      else
        next->alive = false;
      // The callable is copied out of the entry first, so the call runs on its own copy whatever
      // the action does to the scheduler or its handles.
      std::function<void()> action = next->action;
      action();
    }
  }

  /// Moves the clock and runs what came due, like time passing while the program runs.
  void advance(double seconds) {
    // Time passes first, then everything due at the new instant runs, including work added by
    // actions on the way.
    clock_.advance(seconds);
    runDue();
  }

private:
  // Holds only a weak reference, so destroying a handle whose entry is already gone does nothing;
  // otherwise it cancels the work.
  class FakeWake final : public Wake {
  public:
    explicit FakeWake(std::weak_ptr<Entry> entry) : entry_(std::move(entry)) {}
    ~FakeWake() override {
      if (auto entry = entry_.lock())
        entry->alive = false;
    }

  private:
    std::weak_ptr<Entry> entry_;
  };

  // Dead entries are swept only here, after appending; the new entry is alive, so it always
  // survives the sweep.
  std::unique_ptr<Wake> add(Entry entry) {
    auto shared = std::make_shared<Entry>(std::move(entry));
    entries_.push_back(shared);
    std::erase_if(entries_, [](const auto& e) { return !e->alive; });
    return std::make_unique<FakeWake>(shared);
  }

  FakeClock& clock_;
  // Kept in the order work was added, which breaks ties in runDue.
  std::vector<std::shared_ptr<Entry>> entries_;
};

class FakeSystemChanges final : public SystemChanges {
public:
  void start() override { started = true; }
  bool started = false;
};

class FakeScreenShare final : public ScreenShareDetecting {
public:
  std::optional<bool> isSharing() override {
    ++asked;
    // While readingPending holds the answer is nullopt, otherwise the set value; asked counts
    // every query either way.
    if (readingPending)
      return std::nullopt;
    return sharing;
  }
  /// Answers "none" as a detector without a recent reading does; `onReading` tells the end.
  bool readingPending = false;
  bool sharing = false;
  int asked = 0;
};

class FakeFocus final : public FocusFilter {
public:
  FocusRule rule() const override { return current; }
  void loadCurrent() override { ++loads; }
  FocusRule current;
  int loads = 0;
};

class FakeLinkLauncher final : public MeetingLinkLaunching {
public:
  // Each URL is recorded even when opens is false, so a test sees both the attempt and the
  // failure.
  bool open(const Url& url, const AlertSettings&) override {
    opened.push_back(url.text());
    return opens;
  }
  std::vector<Browser> browsers() override { return {}; }
  std::vector<std::string> opened;
  /// False for a desktop where nothing opens meeting links.
  bool opens = true;
};

class FakeMediaPauser final : public MediaPausing {
public:
  void pauseIfPlaying() override { ++pauses; }
  int pauses = 0;
};

class FakeTakeover final : public TakeoverPresenting {
public:
  struct Shown {
    std::optional<MeetingEvent> meeting;
    std::vector<MeetingCompanion> companions;
    std::optional<AttentionAlert> alert;
    int moreWaiting = 0;
    AlertSettings settings;
  };

  bool isShowing() const override { return showing; }
  bool hasScreen() const override { return screen; }
  void showMeeting(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions,
                   const AlertSettings& settings, OnAction onAction) override {
    // A meeting show leaves the alert empty and moreWaiting at 0; an attention show leaves meeting
    // and companions empty.
    shows.push_back(Shown{event, companions, std::nullopt, 0, settings});
    showing = true;
    // Only the latest callback is kept; a new show replaces one that was never answered.
    callback = std::move(onAction);
  }
  void showAttention(const AttentionAlert& alert, int moreWaiting, const AlertSettings& settings,
                     OnAction onAction) override {
    shows.push_back(Shown{std::nullopt, {}, alert, moreWaiting, settings});
    showing = true;
    callback = std::move(onAction);
  }
  // Closing from the coordinator side counts and drops the callback without calling it.
  void dismiss() override {
    ++dismissals;
    showing = false;
    callback = nullptr;
  }
  // A user dismissal goes through answer, so the callback gets a dismiss action and dismissals
  // stays unchanged.
  void dismissByUser() override { answer(TakeoverAction::dismiss()); }
  /// Return on a meeting with a link joins it; anything else is dismissed here.
  void activatePrimary() override {
    ++primaryActivations;
    const Shown* last = shows.empty() ? nullptr : &shows.back();
    // Joins only while showing and when the last show was a meeting with a join link; an attention
    // alert, a meeting without a link or nothing showing all answer dismiss.
    if (showing && last && last->meeting && last->meeting->joinLink)
      answer(TakeoverAction::join(last->meeting->joinLink->url));
    else
      answer(TakeoverAction::dismiss());
  }

  /// The user answers: the windows close, then the callback runs once.
  void answer(const TakeoverAction& action) {
    showing = false;
    // The callback is taken and cleared before it runs, so one it installs by showing again is
    // kept, and a second answer finds none.
    auto onAction = std::move(callback);
    callback = nullptr;
    if (onAction)
      onAction(action);
  }
  /// The windows went away without anyone being told.
  void vanish() {
    // Unlike answer or dismiss, nothing is called and nothing is counted.
    showing = false;
    callback = nullptr;
  }

  bool showing = false;
  /// Whether a screen is there to show on.
  bool screen = true;
  std::vector<Shown> shows;
  int dismissals = 0;
  int primaryActivations = 0;
  OnAction callback;
};

class FakeMenuBar final : public MenuBarControlling {
public:
  // Every state is kept, so tests can read the latest one or the whole sequence.
  void update(const MenuBarState& state) override { states.push_back(state); }
  void togglePanel() override { ++toggles; }
  void showPanel() override { ++panelShows; }
  bool isInTray() const override { return inTray; }

  /// Sets whether a tray shows the item and tells the coordinator.
  void setInTray(bool shown) {
    // The flag changes before onHostChanged runs, so the coordinator reads the new value through
    // isInTray; without a handler only the flag changes.
    inTray = shown;
    if (onHostChanged)
      onHostChanged();
  }

  bool inTray = true;
  std::vector<MenuBarState> states;
  int toggles = 0;
  int panelShows = 0;
};

class FakeBanner final : public BannerPresenting {
public:
  struct Shown {
    BannerContent content;
    std::optional<AlertSoundPlaying::Request> sound;
  };

  void show(const BannerContent& content, const std::optional<AlertSoundPlaying::Request>& sound,
            std::function<void(BannerAction)> onAction) override {
    shows.push_back(Shown{content, sound});
    showing = true;
    callback = std::move(onAction);
  }
  void close() override {
    ++closes;
    showing = false;
    callback = nullptr;
  }
  bool isShowing() const override { return showing; }

  void answer(const BannerAction& action) {
    // Same order as the takeover's answer: hide, take the callback, clear it, then call it once.
    showing = false;
    auto onAction = std::move(callback);
    callback = nullptr;
    if (onAction)
      onAction(action);
  }

  std::vector<Shown> shows;
  bool showing = false;
  int closes = 0;
  std::function<void(BannerAction)> callback;
};

class FakeWidgetFeed final : public WidgetFeeding {
public:
  void update(const std::vector<const MeetingEvent*>& events, bool, std::optional<Date>, Date) override {
    ++updates;
    // Only the number of events of the latest update is kept.
    lastCount = events.size();
  }
  int updates = 0;
  std::size_t lastCount = 0;
};

class FakeDeviceAccount final : public DeviceAccount {};

class FakeRelay final : public PhoneRelaying {
public:
  void offerAlert(const AttentionAlert& alert) override {
    // The real RelayPolicy decides on idleSeconds and screenLocked, so tests set those to choose;
    // only the ids of forwarded alerts are recorded.
    if (RelayPolicy::shouldForward(alert, idleSeconds, screenLocked))
      alerts.push_back(alert.id);
  }
  void forwardResolve(const std::string& id) override { resolves.push_back(id); }
  double idleSeconds = 0;
  bool screenLocked = false;
  std::vector<std::string> alerts;
  std::vector<std::string> resolves;
};

class FakeSlack final : public SlackStatusSetting {
public:
  bool isOn() const override { return on; }
  void setStatusOnJoin(Date endingAt) override { statusEnds.push_back(endingAt); }
  bool on = false;
  std::vector<Date> statusEnds;
};

class FakeShortcuts final : public ShortcutRunning {
public:
  void run(const std::optional<std::string>& name, Moment moment, const MeetingEvent& event) override {
    // Each run becomes one string, e.g. name Dim, takeover and meeting a give "Dim takeover a"; an
    // absent name leaves a leading space.
    runs.push_back(name.value_or("") + (moment == Moment::takeover ? " takeover " : " join ") + event.id);
  }
  void run(const std::optional<std::string>& name, const AttentionAlert& alert) override {
    runs.push_back(name.value_or("") + " alert " + alert.id);
  }
  void runForLink(const std::optional<std::string>& name, const Url& link) override {
    runs.push_back(name.value_or("") + " link " + link.text());
  }
  std::vector<std::string> runs;
};

class FakeHotKeys final : public GlobalShortcutKeys {};

class FakeSettingsWindow final : public SettingsWindow {
public:
  void show() override { ++shows; }
  void refreshCalendars() override { ++calendarRefreshes; }
  void reloadAccounts() override { ++accountReloads; }
  void reloadSignIn() override { ++signInReloads; }
  int shows = 0;
  int calendarRefreshes = 0;
  int accountReloads = 0;
  int signInReloads = 0;
};

/// A coordinator on fakes, with its state files in a folder of the test's own. The fakes
/// stay reachable through the raw pointers after the coordinator took them.
struct CoordinatorHarness {
  // Fills a CoordinatorServices with every fake but builds no coordinator, so a test can adjust
  // the fakes, clock or defaults before make takes the services.
  CoordinatorHarness() {
    CoordinatorServices services;
    // These lambdas read the harness's own members each call, so later changes to clock and zone
    // are seen at once.
    services.now = [this] { return clock.now; };
    services.systemCalendar = [this] {
      ++calendarLookups;
      return zone;
    };
    // Stores the fake's address in the matching pointer field, then passes ownership on, e.g.
    // own(scheduler, ...) leaves scheduler pointing at the FakeScheduler the services now own.
    auto own = [](auto*& raw, auto fake) {
      raw = fake.get();
      return fake;
    };
    services.scheduler = own(scheduler, std::make_unique<FakeScheduler>(clock));
    services.systemChanges = own(systemChanges, std::make_unique<FakeSystemChanges>());
    services.screenShare = own(screenShare, std::make_unique<FakeScreenShare>());
    services.focus = own(focus, std::make_unique<FakeFocus>());
    services.workspace = own(workspace, std::make_unique<FakeWorkspace>());
    services.linkLauncher = own(linkLauncher, std::make_unique<FakeLinkLauncher>());
    services.mediaPauser = own(mediaPauser, std::make_unique<FakeMediaPauser>());
    services.calendars.composite = own(calendar, std::make_unique<FakeCalendar>());
    services.calendars.accountsChanged = [this] { ++accountsChangedCalls; };
    services.calendars.settingsChanged = [this] { ++settingsChangedCalls; };
    services.calendars.completeReminder = [this](const std::string& id) {
      completedReminders.push_back(id);
      return true;
    };
    services.takeover = own(takeover, std::make_unique<FakeTakeover>());
    services.banner = own(banner, std::make_unique<FakeBanner>());
    services.menuBar = own(menuBar, std::make_unique<FakeMenuBar>());
    services.widgetFeed = own(widgetFeed, std::make_unique<FakeWidgetFeed>());
    services.deviceAccount = own(deviceAccount, std::make_unique<FakeDeviceAccount>());
    services.relay = own(relay, std::make_unique<FakeRelay>());
    services.slack = own(slack, std::make_unique<FakeSlack>());
    services.shortcuts = own(shortcuts, std::make_unique<FakeShortcuts>());
    services.hotKeys = own(hotKeys, std::make_unique<FakeHotKeys>());
    services.settingsWindow = own(settingsWindow, std::make_unique<FakeSettingsWindow>());
    // Defaults and saves are borrowed; the harness keeps owning them.
    services.defaults = &defaults;
    services.saves = &saves;
    // The data folder lies inside the harness's temporary folder, so state files vanish with the
    // harness.
    services.dataFolder = std::filesystem::path(folder.path().toStdString()) / "Pondrel";
    services.installation = Installation{"/nonexistent/pondrel", "/usr/bin"};
    dataFolder = services.dataFolder;
    // make moves these services into the coordinator, so each harness builds only one coordinator.
    built = std::move(services);
  }

  /// Builds the coordinator on the settings as they are now.
  AppCoordinator& make() {
    // The store reads the defaults as they stand now, which is why startWith writes its settings
    // before calling make.
    store = std::make_unique<SettingsStore>(defaults, loginItem);
    coordinator = std::make_unique<AppCoordinator>(*store, accounts, std::move(built));
    return *coordinator;
  }
  AppCoordinator& startWith(const AlertSettings& settings) {
    // The settings go in as JSON under the store's key, to be loaded when make builds the store.
    defaults.setText(SettingsStore::settingsKey, toJson(settings).dump());
    make().start();
    return *coordinator;
  }

  // Both go through the store, so they need make or startWith to have run.
  void setSettings(AlertSettings settings) { store->setSettings(std::move(settings)); }
  AlertSettings settings() const { return store->settings(); }

  FakeClock clock;
  Calendar zone = Calendar::utc();
  int calendarLookups = 0;
  int accountsChangedCalls = 0;
  int settingsChangedCalls = 0;
  std::vector<std::string> completedReminders;
  QTemporaryDir folder;
  std::filesystem::path dataFolder;
  MemoryDefaults defaults;
  RecordedSaves saves;
  FakeLoginItem loginItem;
  FakeAccounts accounts;

  // Non-owning: these point at fakes owned first by built, then by the coordinator.
  FakeScheduler* scheduler = nullptr;
  FakeSystemChanges* systemChanges = nullptr;
  FakeScreenShare* screenShare = nullptr;
  FakeFocus* focus = nullptr;
  FakeWorkspace* workspace = nullptr;
  FakeLinkLauncher* linkLauncher = nullptr;
  FakeMediaPauser* mediaPauser = nullptr;
  FakeCalendar* calendar = nullptr;
  FakeTakeover* takeover = nullptr;
  FakeBanner* banner = nullptr;
  FakeMenuBar* menuBar = nullptr;
  FakeWidgetFeed* widgetFeed = nullptr;
  FakeDeviceAccount* deviceAccount = nullptr;
  FakeRelay* relay = nullptr;
  FakeSlack* slack = nullptr;
  FakeShortcuts* shortcuts = nullptr;
  FakeHotKeys* hotKeys = nullptr;
  FakeSettingsWindow* settingsWindow = nullptr;

  CoordinatorServices built;
  std::unique_ptr<SettingsStore> store;
  // Declared last, so destroyed first: the coordinator and its fakes go before the store,
  // accounts, defaults, folder and clock they point into.
  std::unique_ptr<AppCoordinator> coordinator;
};

/// A meeting of `minutes` length starting `startIn` seconds from the harness clock's now.
inline MeetingEvent meeting(const std::string& id, Date start, double minutes = 30) {
  // The start is an absolute instant; the end lies minutes times 60 seconds later, e.g. the
  // default 30 gives start plus 1800.
  MeetingEvent event;
  event.id = id;
  event.title = "Meeting " + id;
  event.start = start;
  event.end = start + minutes * 60;
  event.calendarID = "work";
  event.calendarName = "Work";
  event.hasOtherPeople = true;
  return event;
}

}  // namespace pondrel::testing
