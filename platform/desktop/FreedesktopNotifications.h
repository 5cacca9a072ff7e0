#pragma once

#include "platform/desktop/Notifications.h"

#include <QDBusConnection>

namespace pondrel {

/// Notices through the desktop's notification service (org.freedesktop.Notifications on the
/// session bus), under Pondrel's name and icon. A notice is sent without waiting for the
/// service's answer, so a missing or stuck service never holds up the caller.
class FreedesktopNotifications final : public Notifications {
public:
  static constexpr const char* kService = "org.freedesktop.Notifications";
  static constexpr const char* kPath = "/org/freedesktop/Notifications";

  explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

  void post(const std::string& title, const std::string& body) override;

private:
  QDBusConnection bus_;
};

}  // namespace pondrel
