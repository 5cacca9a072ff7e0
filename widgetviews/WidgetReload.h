#pragma once

#include <QDBusConnection>
#include <QString>

/// The application's request that the desktop widget read its file again: the D-Bus signal
/// `Reload` with the widget kind, sent from the application's object on the session bus. The
/// widget program listens for it; the application sends it only when what the widget shows
/// has changed.
namespace pondrel::WidgetReload {

inline const QString kPath = QStringLiteral("/com/pondrel/Pondrel");
inline const QString kInterface = QStringLiteral("com.pondrel.Pondrel.Widget1");
inline const QString kSignal = QStringLiteral("Reload");

/// Sends the signal for the widget kind "NextMeeting"; false when the bus is not connected
/// or refuses the message.
bool send(const QDBusConnection& bus);

}  // namespace pondrel::WidgetReload
