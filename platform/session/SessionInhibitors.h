#pragma once

#include <QDBusConnection>

#include <string>
#include <vector>

/// The inhibitors that programs hold against sleep, idling or logging out, as the session
/// reports them: systemd-logind's on the system bus and the GNOME session manager's on the
/// session bus. Screen-sharing and recording programs usually hold one whose name says so.
namespace pondrel::SessionInhibitors {

/// One inhibitor: who holds it (a program name or application id) and why.
struct Inhibitor {
  std::string who;
  std::string why;
  bool operator==(const Inhibitor&) const = default;
};

/// Each D-Bus call waits at most this long, so a hung service cannot stall the caller.
inline constexpr int kCallTimeoutMs = 300;

/// logind's inhibitors (ListInhibitors); empty when logind does not answer.
std::vector<Inhibitor> fromLogind(const QDBusConnection& systemBus, int timeoutMs = kCallTimeoutMs);

/// The GNOME session manager's inhibitors (GetInhibitors, then each one's application id and
/// reason); empty when there is no GNOME session.
std::vector<Inhibitor> fromGnomeSession(const QDBusConnection& sessionBus, int timeoutMs = kCallTimeoutMs);

}  // namespace pondrel::SessionInhibitors
