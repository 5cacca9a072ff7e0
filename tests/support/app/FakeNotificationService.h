/*
 * Keeps every call made on the desktop notification interface, which the Q_CLASSINFO line names,
 * as a Notice on a NoticeBoard for the test to read back. Its one slot stores all eight arguments
 * in their order.
 */
#pragma once

#include "support/app/ServiceLog.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace pondrel::testing {

/// One Notify call as the desktop's notification service received it.
struct Notice {
  QString application;
  uint replaces = 0;
  QString icon;
  QString title;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int timeout = 0;
};

using NoticeBoard = ServiceLog<Notice>;

/// The desktop's notification service (org.freedesktop.Notifications), keeping every notice.
class FakeNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  // The board is held by reference, so it must outlive the service.
  explicit FakeNotificationService(NoticeBoard& board) : board_(board) {}

public Q_SLOTS:
  uint Notify(const QString& application, uint replaces, const QString& icon, const QString& title, const QString& body,
              const QStringList& actions, const QVariantMap& hints, int timeout) {
    board_.add({application, replaces, icon, title, body, actions, hints, timeout});
    // Every call answers with the same id, whatever `replaces` asked for.
    return 7;
  }

private:
  NoticeBoard& board_;
};

}  // namespace pondrel::testing
