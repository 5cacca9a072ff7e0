#pragma once

#include "app/automation/ShortcutsBridge.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <string>

namespace pondrel {

/// The script commands as the D-Bus interface com.pondrel.Pondrel.Script1. Unlike the
/// Shortcuts actions they never wait: before the coordinator has started they fail at once.
/// Every failure is the one error `errorName` with a fixed English message. The optional
/// minutes are a variant of which only a number counts; an optional result is an array of
/// zero or one value; dates are seconds since 1970.
class ScriptAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.pondrel.Pondrel.Script1")
public:
  /// The error of every failed command (a script's error number -10000).
  static constexpr const char* errorName = "com.pondrel.Pondrel.Script1.Error";
  static constexpr int defaultPauseMinutes = 60;
  static constexpr int defaultTimerMinutes = 25;

  ScriptAdaptor(QObject* parent, QDBusConnection bus, const ShortcutsBridge& bridge);

  /// The minutes a variant carries: the integer part of a number, none for anything else.
  static std::optional<int> minutesArgument(const QVariant& value);

public Q_SLOTS:
  /// The pause end, when there is one.
  QVariantList PauseAlerts(const QDBusVariant& minutes, const QDBusMessage& message);
  void ResumeAlerts(const QDBusMessage& message);
  /// When the timer ends.
  QVariantList StartTimer(const QDBusVariant& minutes, const QDBusMessage& message);
  void CancelTimer(const QDBusMessage& message);
  /// `options` may hold the texts "body" and "open".
  void ShowAlert(const QString& title, const QVariantMap& options, const QDBusMessage& message);
  void ClearAlert(const QString& title, const QDBusMessage& message);
  /// "title", "startDate", "endDate", "joinLink" (empty without one) and "calendarName".
  QVariantMap NextMeeting(const QDBusMessage& message);

private:
  /// Runs the link; on any failure the error has been sent and the answer is none.
  AutomationHost* run(const QDBusMessage& message, const std::optional<Url>& link);
  void fail(const QDBusMessage& message, const char* text);
  void reply(const QDBusMessage& message, const QVariantList& values);

  QDBusConnection bus_;
  const ShortcutsBridge& bridge_;
};

}  // namespace pondrel
