/*
 * Serves the Shortcuts actions over D-Bus. Unlike the script interface, they wait for the
 * coordinator. Each action marks its reply delayed and hands a closure to `whenReady`, which polls
 * the bridge through `whenHostReady` every `checkInterval_`. When a host appears, the closure runs
 * the link or the meeting query and sends the reply or a typed error itself, so the slots' return
 * values are never sent. `format_` is called at answer time, so the times follow the current
 * formatting.
 */
#include "app/automation/ShortcutsAdaptor.h"

#include "app/localization/L10n.h"
#include "app/localization/TakeoverFormat.h"
#include "core/model/PondrelLink.h"
#include "core/planning/NextMeeting.h"

#include <cmath>

namespace pondrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

qlonglong unixSeconds(Date date) { return static_cast<qlonglong>(std::floor(date.toUnix())); }

}  // namespace

ShortcutsAdaptor::ShortcutsAdaptor(QObject* parent, QDBusConnection bus, const ShortcutsBridge& bridge,
                                   FormatContext::Source format, std::chrono::milliseconds checkInterval)
    : QDBusAbstractAdaptor(parent), bus_(std::move(bus)), bridge_(bridge), format_(std::move(format)),
      checkInterval_(checkInterval) {}

QString ShortcutsAdaptor::PauseAlerts(int minutes, const QDBusMessage& message) {
  // The minutes are passed unchecked; if `pauseURL` builds no link, the request fails at once with
  // badRequest.
  runCommand(message, PondrelLink::pauseURL(minutes), [this](AutomationHost& host) {
    // Read after the link ran: the pause it set.
    if (auto until = host.pausedUntil())
      return qText(L10n::format("Alerts are paused until %@.", {TakeoverFormat::time(*until, format_())}));
    return qText(L10n::text("Alerts are paused."));
  });
  return {};
}

QString ShortcutsAdaptor::ResumeAlerts(const QDBusMessage& message) {
  runCommand(message, PondrelLink::resumeURL(), [](AutomationHost&) { return qText(L10n::text("Alerts are on.")); });
  return {};
}

QString ShortcutsAdaptor::StartQuickTimer(int minutes, const QDBusMessage& message) {
  // The dialog names the clamped count, which may differ from the minutes asked for.
  long long held = PondrelLink::clampedMinutes(minutes);
  runCommand(message, PondrelLink::timerURL(minutes),
             [held](AutomationHost&) { return qText(L10n::format("Timer set for %lld minutes.", {held})); });
  return {};
}

QString ShortcutsAdaptor::CancelQuickTimer(const QDBusMessage& message) {
  runCommand(message, PondrelLink::cancelTimerURL(),
             [](AutomationHost&) { return qText(L10n::text("Timer canceled.")); });
  return {};
}

// In Qt D-Bus, the non-const `QString&` is a second output argument. The reply therefore carries
// two values in order: the title and the spoken sentence.
QString ShortcutsAdaptor::GetNextMeeting(const QDBusMessage& message, QString&) {
  query(message, [this](const MeetingEvent& next) {
    QString dialog = qText(L10n::format("%@ at %@.", {next.title, TakeoverFormat::time(next.start, format_())}));
    return QVariantList{qText(next.title), dialog};
  });
  return {};
}

qlonglong ShortcutsAdaptor::GetNextMeetingStartTime(const QDBusMessage& message) {
  query(message, [](const MeetingEvent& next) { return QVariantList{unixSeconds(next.start)}; });
  // Never sent; the delayed reply carries the real start.
  return 0;
}

void ShortcutsAdaptor::runCommand(const QDBusMessage& message, const std::optional<Url>& link, Dialog dialog) {
  message.setDelayedReply(true);
  // The link is built before the wait, so a request that makes none fails at once.
  if (!link) {
    fail(message, ShortcutsError::badRequest);
    return;
  }
  // The link and the message are copied into the closure, because it may run long after this call
  // has returned.
  whenReady(message, [this, message, link = *link, dialog = std::move(dialog)](AutomationHost& host) {
    switch (host.runLink(link)) {
    case AutomationHost::Outcome::done:
      // The dialog is built only after the link has run, so it can read the state the link set.
      bus_.send(message.createReply(dialog(host)));
      return;
    case AutomationHost::Outcome::linksOff:
      fail(message, ShortcutsError::linksOff);
      return;
    case AutomationHost::Outcome::ignored:
      fail(message, ShortcutsError::badRequest);
      return;
    }
  });
}

void ShortcutsAdaptor::query(const QDBusMessage& message, std::function<QVariantList(const MeetingEvent&)> answer) {
  message.setDelayedReply(true);
  whenReady(message, [this, message, answer = std::move(answer)](AutomationHost& host) {
    // Checked after the wait, so the answer reflects the host's current setting.
    if (!host.linksEnabled()) {
      fail(message, ShortcutsError::linksOff);
      return;
    }
    std::optional<MeetingEvent> next = NextMeeting::pick(host.upcoming(), host.now());
    if (!next) {
      fail(message, ShortcutsError::noMeeting);
      return;
    }
    bus_.send(message.createReply(answer(*next)));
  });
}

void ShortcutsAdaptor::whenReady(const QDBusMessage& message, Answer answer) {
  // Only the bridge's address is captured for polling; `host()` is read again at each check.
  const ShortcutsBridge* bridge = &bridge_;
  whenHostReady(
      this, [bridge] { return bridge->host(); },
      [this, message, answer = std::move(answer)](AutomationHost* host) {
        // A null host means that `whenHostReady` gave up waiting, which is answered as notReady.
        if (host)
          answer(*host);
        else
          fail(message, ShortcutsError::notReady);
      },
      checkInterval_);
}

void ShortcutsAdaptor::fail(const QDBusMessage& message, ShortcutsError error) {
  // `pondrel::` is qualified because the parameter named `message` hides the free function. The
  // error name and text both come from the same `ShortcutsError` value.
  bus_.send(message.createErrorReply(QString::fromLatin1(dbusErrorName(error)), qText(pondrel::message(error))));
}

}  // namespace pondrel
