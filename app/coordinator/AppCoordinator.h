#pragma once

#include "app/accounts/AccountManaging.h"
#include "app/coordinator/CoordinatorServices.h"
#include "app/coordinator/LinkOutcome.h"
#include "app/coordinator/ShowingTakeover.h"
#include "app/menubar/MenuBarAction.h"
#include "app/state/AlertMemoryStore.h"
#include "app/state/AttentionInbox.h"
#include "app/state/QuickTimerStore.h"
#include "app/state/SettingsStore.h"
#include "app/state/WaitingListStore.h"
#include "app/takeover/TakeoverAction.h"
#include "core/companion/WidgetLink.h"
#include "core/model/AttentionMessage.h"
#include "core/model/AttentionQueue.h"
#include "core/model/QuickTimer.h"
#include "core/planning/DoubleBooking.h"
#include "core/planning/RefreshPlan.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QMainWindow;

namespace pondrel {

/// The application's spine: the one owner of every store, calendar source, controller and
/// timer, and of the refresh that re-plans everything. Made once at launch, started once,
/// and alive until the process ends. Main thread only; every callback it installs holds it
/// weakly.
///
/// Its memory of alerts ("alerts.json") and its waiting list ("waiting.json") are saved on
/// every change. A save that fails is reported to the services' save reporter; the value stays
/// in memory and is saved whole by the next change, the safety timer or the application's
/// quit, whichever comes first; the user's defaults are saved again at the same moments.
class AppCoordinator : public QObject {
  Q_OBJECT

public:
  using LinkOutcome = pondrel::LinkOutcome;

  /// The id under which a finished quick timer is shown, held back and shown anyway.
  static constexpr const char* quickTimerID = RefreshPlan::quickTimerID;
  /// The defaults key of the last day the daily preview was shown.
  static constexpr const char* dailyPreviewLastDayKey = "dailyPreviewLastDay";

  /// Calendar events are read from this long before now ...
  static constexpr double eventsBeforeSeconds = 21600;
  /// ... to this long after it.
  static constexpr double eventsAfterSeconds = 172800;
  /// The menu bar lists at most this many upcoming meetings.
  static constexpr std::size_t menuBarMeetings = 8;
  /// While something is held back for screen sharing, the sharing is looked at again this often.
  static constexpr double heldWakeSeconds = RefreshPlan::heldWakeSeconds;
  static constexpr double alertTimerToleranceSeconds = 0.2;
  static constexpr double safetyIntervalSeconds = 60;

  /// Builds everything it owns; installs nothing and loads nothing until `start()`.
  AppCoordinator(SettingsStore& store, AccountManaging& accounts, CoordinatorServices services,
                 QObject* parent = nullptr);
  ~AppCoordinator() override;

  AppCoordinator(const AppCoordinator&) = delete;
  AppCoordinator& operator=(const AppCoordinator&) = delete;

  /// Wires up every callback, loads the state files, starts the inbox and the safety timer
  /// and plans for the first time. Call once.
  void start();

  /// Re-plans everything: reads the calendars, prunes the memory, feeds the widget and the
  /// menu bar, shows what is due and arms the timer for the next moment something comes due.
  /// `cause` names who asked, for the takeover trace.
  void refresh(const char* cause = "a caller");

  /// The pause end while it lies ahead; a pause that ran out reads as none.
  std::optional<Date> pausedUntil() const;
  /// The upcoming meetings of the last refresh, earliest first.
  std::vector<MeetingEvent> upcoming() const;
  SettingsStore& store() const { return store_; }

  /// Carries out a "pondrel" link or a widget link.
  LinkOutcome runLink(const Url& link);
  /// Carries out the links in order, with at most one save of the waiting list and one plan
  /// for all of them.
  void runLinks(const std::vector<Url>& links);
  /// A link alert may use no more than this many ids at a time.
  static constexpr std::size_t maxLinkAlertIDs = 10;

  /// The window with the "Pondrel" menu, shown while the Dock setting is on or no tray shows
  /// Pondrel; none otherwise. Closing it hides it, or minimises it while no tray shows Pondrel.
  QMainWindow* mainWindow() const { return mainWindow_.get(); }

  /// The user started Pondrel again: unless a takeover shows, the window of `mainWindow()`,
  /// when there is one, comes back (from closed or minimised) and the panel opens.
  void reopen();

  // Read-only views of the coordinator's state, for the automation and for tests.
  const std::set<std::string>& handled() const { return memory_.handled; }
  const std::map<std::string, Date>& snoozedUntil() const { return memory_.snoozedUntil; }
  const std::map<std::string, Date>& knownEnds() const { return memory_.knownEnds; }
  const std::set<std::string>& shownHeadsUps() const { return memory_.shownHeadsUps; }
  const AttentionQueue& attention() const { return waiting_.queue; }
  const std::set<std::string>& linkAlertIDs() const { return waiting_.linkAlertIDs; }
  const std::optional<QuickTimer>& quickTimer() const { return quickTimer_; }
  const std::set<std::string>& showingMeetingIDs() const { return showing_.meetingIDs(); }
  const std::optional<std::string>& showingAttentionID() const { return showing_.attentionID(); }
  bool showingTimer() const { return showing_.timer(); }
  const std::set<std::string>& heldNotified() const { return heldNotified_; }
  const std::set<std::string>& showDespiteSharing() const { return showDespiteSharing_; }
  /// The day key of the last daily preview, none before the first.
  std::optional<std::string> lastPreviewDay() const;
  /// The sentence about calendar accounts that need a new sign-in, none when all work.
  std::optional<std::string> signInProblem() const;
  const std::filesystem::path& waitingFile() const { return waitingStore_.file(); }
  /// Whether inbox files whose messages the waiting list has not saved yet are still kept,
  /// to be read again by the next start should the list never be saved.
  bool inboxKeepsMessages() const { return inbox_ && inbox_->keepsDelivered(); }

  /// Applies one batch of agent messages with a single save of the waiting list, then plans.
  void receive(const std::vector<AttentionMessage>& messages);
  /// Applies one message to the waiting list and passes it on to the phones; does not plan.
  void apply(const AttentionMessage& message);

  /// Makes the private calendar folder and opens it in the file manager: Linux has no privacy
  /// pane for calendars. When the folder cannot be made or nothing opens it, a note banner
  /// says so with its path, which goes to the clipboard.
  void openCalendarFolder();

private:
  // Saved state: every assignment that changes the value saves its file once.
  void setAlertMemory(AlertMemoryStore::Saved value);
  /// Saves unless a batch of messages is being received; the batch saves once at its end.
  void setWaitingList(WaitingListStore::Saved value);
  void setAttention(AttentionQueue value);
  void saveWaitingList();
  void saveAgainWhatFailed();

  /// Inserts the ids into `handled` and drops their snoozes, in one save.
  void markDone(const std::vector<std::string>& ids);
  /// Inserts the id into `handled`; its snooze stays.
  void markHandled(const std::string& id);

  Date now() const { return services_.now(); }
  /// The calendar of the system's time zone, kept until the zone changes.
  const Calendar& calendar();
  AlertSettings settings() const { return store_.settings(); }
  CalendarProviding& calendarSource() const { return *services_.calendars.composite; }

  // Start.
  void startInbox();
  void restoreQuickTimer();
  void loadState();
  void requestCalendarAccess();
  void onSettingsChanged();
  void onTimeZoneChanged();

  // Refresh.
  /// Carries out a plan: saves, closes, joins, shows and arms in the order a refresh does.
  /// Takes over the plan's state.
  void apply(RefreshPlan& plan, CalendarProviding::EventList events, const AlertSettings& settings, bool hasAccess,
             Date now);
  /// The plan's saved state, each file in one save.
  void keepState(RefreshPlan& plan);
  /// Keeps the events the plan's upcoming meetings point into and feeds the widget.
  void keepUpcoming(const RefreshPlan& plan, CalendarProviding::EventList events, const AlertSettings& settings,
                    bool hasAccess, Date now);
  void closeStaleTakeover(RefreshPlan::StaleClose close);
  void runAutoJoin(const RefreshPlan& plan);
  void updateMenuBar(const RefreshPlan& plan, const AlertSettings& settings, bool hasAccess);
  /// The banners and the takeover the plan shows.
  void presentPlan(const RefreshPlan& plan, const AlertSettings& settings);
  void presentTakeover(const RefreshPlan::Takeover& takeover, const AlertSettings& settings);
  void armAlertTimer(Date wake);

  // Presentation.
  void present(const MeetingEvent& event, const std::vector<MeetingCompanion>& companions,
               const AlertSettings& settings);
  void present(const QuickTimer& timer, const AlertSettings& settings);
  void present(const AttentionAlert& alert, const AlertSettings& settings);
  /// True, with nothing marked as showing, when no screen is there for a takeover.
  bool noScreenForTakeover();
  void showMeetingBanner(const MeetingEvent& event, bool sharing, const AlertSettings& settings);
  void showHeadsUp(const MeetingEvent& event, const AlertSettings& settings);
  void notifyHeld(const BannerContent& content, const std::string& id, const AlertSettings& settings);
  void tellAboutExpiredSignIns();
  void showDailyPreviewIfDue(const RefreshPlan& plan);
  std::vector<ConnectedAccount> accountsNeedingSignIn() const;
  static std::optional<AlertSoundPlaying::Request> alertSound(const AlertSettings& settings);
  AttentionAlert timerAlert(const QuickTimer& timer) const;

  // Answers and actions.
  void handle(const MenuBarAction& action);
  void handle(ShortcutAction action);
  // Each answer comes with the ticket of the takeover it answers, and counts only while that
  // takeover is the one showing.
  void answerMeeting(ShowingTakeover::Ticket ticket, const TakeoverAction& action, const std::vector<std::string>& ids,
                     const MeetingEvent& event);
  void answerTimer(ShowingTakeover::Ticket ticket, const TakeoverAction& action, const QuickTimer& timer);
  void answerAttention(ShowingTakeover::Ticket ticket, const TakeoverAction& action, const AttentionAlert& alert);
  /// Whether the takeover of `ticket` is still the one showing; an answer of any other is
  /// traced and dropped.
  bool isAnswerOfShowing(ShowingTakeover::Ticket ticket, const TakeoverAction& action) const;
  void open(const AttentionAlert& alert, const std::optional<Url>& url);
  void runningLate(const MeetingEvent& event, const std::vector<std::string>& ids);
  void joinMeeting(const Url& url);
  /// Copies a meeting link that nothing could open and says so in the corner banner.
  void tellLinkNotOpened(const Url& url);
  /// Copies the calendar folder's path and shows the note of `title` and `detail` about it.
  void tellCalendarFolder(const std::string& path, const std::string& title, const std::string& detail);
  void joinNextMeeting();
  void startTimer(int minutes);
  void cancelTimer();
  LinkOutcome runCommand(const Url& link);
  void handle(const WidgetLink& link);
  void applyDockSetting();
  void makeMainWindow();

  // The panel's "Test takeover": a made-up meeting that leaves no trace in the real state
  // (AppCoordinatorTrialTakeover.cpp).
  void showTestTakeover();
  void presentTest(const MeetingEvent& event);
  void bringBackTest(const MeetingEvent& event, Date at);

  SettingsStore& store_;
  AccountManaging& accounts_;
  CoordinatorServices services_;

  AlertMemoryStore alertMemory_;
  WaitingListStore waitingStore_;
  QuickTimerStore timerStore_;
  std::unique_ptr<AttentionInbox> inbox_;

  AlertMemoryStore::Saved memory_;
  bool savesAlertMemory_ = false;
  /// Whether the last save of each file failed; the safety timer and the quit try again.
  bool waitingUnsaved_ = false;
  bool memoryUnsaved_ = false;

  WaitingListStore::Saved waiting_;
  bool receivingBatch_ = false;
  /// While links run as one batch, a plan asked for is made once at the end.
  bool holdingRefresh_ = false;
  bool refreshHeld_ = false;
  /// Who asked for the refresh under way, for the takeover trace.
  const char* refreshCause_ = "";

  std::unique_ptr<Scheduler::Wake> alertTimer_;
  std::unique_ptr<Scheduler::Wake> autoJoinTimer_;
  std::unique_ptr<Scheduler::Wake> safetyTimer_;
  std::set<std::string> autoJoinPassedOver_;

  /// What the takeover on screen shows of the real state.
  ShowingTakeover showing_;

  std::set<std::string> toldAboutSignIn_;
  std::set<std::string> heldNotified_;
  std::set<std::string> showDespiteSharing_;
  // The events of the last refresh, held so that `upcoming_` can point into them.
  CalendarProviding::EventList events_;
  std::vector<const MeetingEvent*> upcoming_;
  std::optional<QuickTimer> quickTimer_;
  std::optional<Calendar> calendar_;
  bool started_ = false;

  std::unique_ptr<Scheduler::Wake> testReturnTimer_;
  struct MainWindowDeleter {
    void operator()(QMainWindow* window) const;
  };
  std::unique_ptr<QMainWindow, MainWindowDeleter> mainWindow_;
};

}  // namespace pondrel
