#pragma once

#include "app/automation/ShortcutsBridge.h"
#include "app/automation/ShortcutsError.h"
#include "app/localization/FormatContext.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace pondrel {

/// The Shortcuts actions as the D-Bus interface com.pondrel.Pondrel.Shortcuts1. Each action
/// waits for the coordinator (`ShortcutsBridge`) without blocking the main thread, then
/// answers its localized dialog or a D-Bus error whose message is one `ShortcutsError`
/// sentence. The commands act through a "pondrel" link, so the links setting and the link
/// rules hold for them; the two queries check the links setting themselves. Dates are
/// seconds since 1970.
class ShortcutsAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.pondrel.Pondrel.Shortcuts1")
public:
  /// `format` writes the times of the dialogs; it is asked at each answer, so a changed zone
  /// shows at once.
  ShortcutsAdaptor(QObject* parent, QDBusConnection bus, const ShortcutsBridge& bridge, FormatContext::Source format,
                   std::chrono::milliseconds checkInterval = ShortcutsBridge::checkInterval);

public Q_SLOTS:
  QString PauseAlerts(int minutes, const QDBusMessage& message);
  QString ResumeAlerts(const QDBusMessage& message);
  QString StartQuickTimer(int minutes, const QDBusMessage& message);
  QString CancelQuickTimer(const QDBusMessage& message);
  /// The title of the next meeting, and the dialog.
  QString GetNextMeeting(const QDBusMessage& message, QString& dialog);
  qlonglong GetNextMeetingStartTime(const QDBusMessage& message);

private:
  using Dialog = std::function<QString(AutomationHost&)>;
  using Answer = std::function<void(AutomationHost&)>;

  void runCommand(const QDBusMessage& message, const std::optional<Url>& link, Dialog dialog);
  void query(const QDBusMessage& message, std::function<QVariantList(const MeetingEvent& next)> answer);
  void whenReady(const QDBusMessage& message, Answer answer);
  void fail(const QDBusMessage& message, ShortcutsError error);

  QDBusConnection bus_;
  const ShortcutsBridge& bridge_;
  FormatContext::Source format_;
  std::chrono::milliseconds checkInterval_;
};

}  // namespace pondrel
