/*
 * Serves the script commands over D-Bus, and answers each call at once with no waiting. Each
 * command marks its reply delayed and sends either the reply or the error itself through `bus_`,
 * so the slot's return value never reaches the caller. The link commands go through `run`, which
 * checks in turn the built link, the bridge's host and the host's outcome of running it.
 * `NextMeeting` makes the host and links checks itself, because it runs no link.
 */
#include "app/automation/ScriptAdaptor.h"

#include "app/automation/ScriptLinks.h"
#include "app/automation/ShortcutsError.h"
#include "core/base/Text.h"
#include "core/model/PondrelLink.h"
#include "core/planning/NextMeeting.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pondrel {

namespace {

// `floor` rounds toward the past, so 1.9 gives 1 and -0.5 gives -1.
qlonglong unixSeconds(Date date) { return static_cast<qlonglong>(std::floor(date.toUnix())); }

std::optional<std::string> textOption(const QVariantMap& options, const char* key) {
  QVariant value = options.value(QString::fromLatin1(key));
  // An a{sv} dictionary carries its values wrapped in `QDBusVariant`, so the wrapper is removed
  // before the type test.
  if (value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  // A value that is not a string, such as a number under "body", counts as absent rather than
  // being converted.
  if (value.typeId() != QMetaType::QString)
    return std::nullopt;
  return value.toString().toStdString();
}

}  // namespace

ScriptAdaptor::ScriptAdaptor(QObject* parent, QDBusConnection bus, const ShortcutsBridge& bridge)
    : QDBusAbstractAdaptor(parent), bus_(std::move(bus)), bridge_(bridge) {}

// Only numeric types pass the switch. A string or a bool gives none, and the command then uses its
// default minutes.
std::optional<int> ScriptAdaptor::minutesArgument(const QVariant& value) {
  switch (value.typeId()) {
  case QMetaType::UChar:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
    break;
  default:
    return std::nullopt;
  }
  double number = value.toDouble();
  if (std::isnan(number))
    return std::nullopt;
  // Far outside the minutes a link can hold either way; kept inside int for the cast.
  constexpr double limit = std::numeric_limits<int>::max();
  // Clamping before truncating keeps the cast defined. For example, 90.7 gives 90, -3.9 gives -3,
  // and 1e12 gives the largest int.
  number = std::trunc(std::clamp(number, -limit, limit));
  return static_cast<int>(number);
}

QVariantList ScriptAdaptor::PauseAlerts(const QDBusVariant& minutes, const QDBusMessage& message) {
  // The minutes are not clamped here; `pauseURL` decides, and if it builds no link, `run` answers
  // with badRequest.
  int asked = minutesArgument(minutes.variant()).value_or(defaultPauseMinutes);
  if (AutomationHost* host = run(message, PondrelLink::pauseURL(asked))) {
    QVariantList result;
    // With no pause end the array stays empty, which matches the interface's array of zero or one
    // value.
    if (auto until = host->pausedUntil())
      result.append(unixSeconds(*until));
    reply(message, {QVariant::fromValue(result)});
  }
  // Ignored: the reply is already delayed, and was sent by `reply` or `fail`.
  return {};
}

void ScriptAdaptor::ResumeAlerts(const QDBusMessage& message) {
  if (run(message, PondrelLink::resumeURL()))
    reply(message, {});
}

QVariantList ScriptAdaptor::StartTimer(const QDBusVariant& minutes, const QDBusMessage& message) {
  // Clamping before building the link makes the reported end use the same minutes as the timer.
  // With the default 25, the end is `now` plus 1500 seconds, floored.
  int held = PondrelLink::clampedMinutes(minutesArgument(minutes.variant()).value_or(defaultTimerMinutes));
  if (AutomationHost* host = run(message, PondrelLink::timerURL(held))) {
    // Taken after the link ran, as the timer itself was.
    QVariantList result{unixSeconds(host->now() + held * 60.0)};
    reply(message, {QVariant::fromValue(result)});
  }
  return {};
}

void ScriptAdaptor::CancelTimer(const QDBusMessage& message) {
  if (run(message, PondrelLink::cancelTimerURL()))
    reply(message, {});
}

void ScriptAdaptor::ShowAlert(const QString& title, const QVariantMap& options, const QDBusMessage& message) {
  std::string titleText = title.toStdString();
  if (text::isBlank(titleText)) {
    // Delayed before `fail`, because this early exit does not pass through `run`, which would
    // otherwise set it.
    message.setDelayedReply(true);
    fail(message, "Give the alert a title, for example: show alert \"Laundry is done\"");
    return;
  }
  if (run(message, ScriptLinks::alertURL(titleText, textOption(options, "body"), textOption(options, "open"))))
    reply(message, {});
}

void ScriptAdaptor::ClearAlert(const QString& title, const QDBusMessage& message) {
  // No blank check: "script|" alone names no alert a script raised, so the link is refused.
  if (run(message, ScriptLinks::clearURL(title.toStdString())))
    reply(message, {});
}

// No link is run, so links being off must be checked here explicitly rather than coming back as an
// outcome.
QVariantMap ScriptAdaptor::NextMeeting(const QDBusMessage& message) {
  message.setDelayedReply(true);
  AutomationHost* host = bridge_.host();
  if (!host) {
    fail(message, englishMessage(ShortcutsError::notReady));
    return {};
  }
  if (!host->linksEnabled()) {
    fail(message, englishMessage(ShortcutsError::linksOff));
    return {};
  }
  std::optional<MeetingEvent> next = NextMeeting::pick(host->upcoming(), host->now());
  if (!next) {
    fail(message, englishMessage(ShortcutsError::noMeeting));
    return {};
  }
  QVariantMap record{
      {QStringLiteral("title"), QString::fromStdString(next->title)},
      {QStringLiteral("startDate"), unixSeconds(next->start)},
      {QStringLiteral("endDate"), unixSeconds(next->end)},
      {QStringLiteral("joinLink"), next->joinLink ? QString::fromStdString(next->joinLink->url.text()) : QString()},
      {QStringLiteral("calendarName"), QString::fromStdString(next->calendarName)},
  };
  // The map goes in as the single reply argument, so the caller receives one dictionary.
  reply(message, {record});
  return {};
}

AutomationHost* ScriptAdaptor::run(const QDBusMessage& message, const std::optional<Url>& link) {
  // Set first, so that every exit below, including the early failures, sends its own answer.
  message.setDelayedReply(true);
  if (!link) {
    fail(message, englishMessage(ShortcutsError::badRequest));
    return nullptr;
  }
  AutomationHost* host = bridge_.host();
  if (!host) {
    fail(message, englishMessage(ShortcutsError::notReady));
    return nullptr;
  }
  switch (host->runLink(*link)) {
  case AutomationHost::Outcome::done:
    return host;
  case AutomationHost::Outcome::linksOff:
    fail(message, englishMessage(ShortcutsError::linksOff));
    return nullptr;
  case AutomationHost::Outcome::ignored:
    break;
  }
  // Reached for `ignored` and for any outcome value the switch does not list.
  fail(message, englishMessage(ShortcutsError::badRequest));
  return nullptr;
}

void ScriptAdaptor::fail(const QDBusMessage& message, const char* text) {
  // Every failure uses the same error name; only the English text differs.
  bus_.send(message.createErrorReply(QString::fromLatin1(errorName), QString::fromUtf8(text)));
}

void ScriptAdaptor::reply(const QDBusMessage& message, const QVariantList& values) {
  bus_.send(message.createReply(values));
}

}  // namespace pondrel
