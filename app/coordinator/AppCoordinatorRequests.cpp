/*
 * Turns requests from the tray panel, the hot keys and the quick timer controls into changes of
 * settings, the waiting queue and the timer. Pause changes are written through store_.setSettings;
 * queue changes and timer start or cancel end with a refresh so the plan sees the new state.
 * Starting or cancelling a timer also saves it in timerStore_ and first closes a takeover showing
 * a finished timer. The calendar folder request makes the folder private, opens it, and on failure
 * copies its path and shows a banner.
 */
#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"
#include "platform/files/DataFolder.h"
#include "platform/system/Trace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>

namespace pondrel {

// ---- The tray and its panel ---------------------------------------------------------------

void AppCoordinator::handle(const MenuBarAction& action) {
  switch (action.kind) {
  case MenuBarAction::Kind::join:
    if (action.url)
      joinMeeting(*action.url);
    break;
  case MenuBarAction::Kind::pause: {
    AlertSettings changed = settings();
    // Without seconds the pause is cleared; with 1800 seconds it runs until now plus half an hour.
    changed.pausedUntil.reset();
    if (action.seconds)
      changed.pausedUntil = now() + static_cast<double>(*action.seconds);
    store_.setSettings(std::move(changed));
    break;
  }
  case MenuBarAction::Kind::openWaiting: {
    const auto& waiting = waiting_.queue.waiting();
    auto found = std::find_if(waiting.begin(), waiting.end(),
                              [&](const AttentionAlert& alert) { return alert.id == action.id; });
    if (found == waiting.end())
      return;
    // `open` replaces the queue the reference points into.
    const AttentionAlert alert = *found;
    open(alert, alert.openURL);
    // A done alert is resolved once opened; other kinds stay waiting.
    if (alert.kind == AttentionAlert::Kind::done)
      apply(AttentionMessage::makeResolve(alert.id));
    refresh("panel open");
    break;
  }
  case MenuBarAction::Kind::clearWaiting:
    apply(AttentionMessage::makeResolve(action.id));
    refresh("panel clear");
    break;
  case MenuBarAction::Kind::startTimer:
    startTimer(action.minutes);
    break;
  case MenuBarAction::Kind::testAlert:
    showTestTakeover();
    break;
  case MenuBarAction::Kind::clearFinished: {
    // The queue is changed on a copy and stored whole through setAttention.
    AttentionQueue queue = waiting_.queue;
    queue.clearFinished();
    setAttention(std::move(queue));
    refresh("panel clear finished");
    break;
  }
  case MenuBarAction::Kind::cancelTimer:
    cancelTimer();
    break;
  case MenuBarAction::Kind::openSettings:
    services_.settingsWindow->show();
    break;
  case MenuBarAction::Kind::openCalendarPrivacySettings:
    openCalendarFolder();
    break;
  case MenuBarAction::Kind::quit:
    QCoreApplication::quit();
    break;
  }
}

// Calendar access here is the local calendar folder: the panel's access button makes it
// (private to the user) and shows it in the file manager, where calendars can be put. When
// that cannot happen, the user is told where the folder is, as a link that would not open is, and
// a folder that cannot be made says which folder the system refused and why.
void AppCoordinator::openCalendarFolder() {
  const std::filesystem::path folder = services_.dataFolder / "calendars";
  const std::string path = folder.string();
  // A folder that cannot be made is reported with the system's reason, and nothing is opened.
  if (auto made = DataFolder::makePrivate(folder); !made) {
    tellCalendarFolder(path, L10n::text("The calendar folder could not be made"),
                       L10n::format("%@. Its path is copied: %@", {made.error().describe(), path}));
    return;
  }
  // The path is percent-encoded with "/" left alone, so a space becomes %20; a URL that does not
  // parse is reported as an open failure.
  std::optional<Url> url = Url::parse("file://" + Url::percentEncode(path, "/"));
  if (!url || !services_.workspace->openURL(*url))
    tellCalendarFolder(path, L10n::text("The calendar folder could not be opened"),
                       L10n::format("No app on this computer opened it. Its path is copied: %@", {path}));
}

void AppCoordinator::tellCalendarFolder(const std::string& path, const std::string& title, const std::string& detail) {
  // The path is copied only when a clipboard exists; the banner shows either way.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(path));
  services_.banner->show(BannerContent::note(title, detail), std::nullopt, [](const BannerAction&) {});
}

// ---- Hot keys -----------------------------------------------------------------------------

void AppCoordinator::handle(ShortcutAction action) {
  constexpr double kHotKeyPauseSeconds = 3600;
  switch (action) {
  case ShortcutAction::joinNext:
    joinNextMeeting();
    break;
  case ShortcutAction::togglePause: {
    AlertSettings changed = settings();
    // Toggles: an active pause is cleared, otherwise alerts pause for one hour (3600 seconds).
    if (pausedUntil())
      changed.pausedUntil.reset();
    else
      changed.pausedUntil = now() + kHotKeyPauseSeconds;
    store_.setSettings(std::move(changed));
    break;
  }
  case ShortcutAction::openPanel:
    services_.menuBar->togglePanel();
    break;
  case ShortcutAction::dismissAlert:
    qCInfo(takeoverTrace) << "the dismiss hot key asks takeover" << showing_.current() << "to finish";
    // A takeover is dismissed as a user dismissal; with none showing, the banner is closed
    // instead.
    if (services_.takeover->isShowing())
      services_.takeover->dismissByUser();
    else
      services_.banner->close();
    break;
  }
}

// ---- The quick timer ----------------------------------------------------------------------

void AppCoordinator::startTimer(int minutes) {
  // A new timer replaces any earlier one; a takeover showing the finished timer is closed first.
  if (showing_.timer()) {
    qCInfo(takeoverTrace) << "a new timer closes takeover" << showing_.current();
    showing_.close();
    services_.takeover->dismiss();
  }
  quickTimer_ = QuickTimer::start(minutes, now());
  timerStore_.setTimer(quickTimer_);
  // The held and show-anyway marks of the timer id are cleared, so the new timer's finish is
  // notified afresh.
  heldNotified_.erase(quickTimerID);
  showDespiteSharing_.erase(quickTimerID);
  refresh("timer start");
}

void AppCoordinator::cancelTimer() {
  // The stored timer is cleared as well, so it is not restored later.
  quickTimer_.reset();
  timerStore_.setTimer(std::nullopt);
  if (showing_.timer()) {
    qCInfo(takeoverTrace) << "cancelling the timer closes takeover" << showing_.current();
    showing_.close();
    services_.takeover->dismiss();
  }
  refresh("timer cancel");
}

}  // namespace pondrel
