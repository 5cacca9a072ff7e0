/*
 * Sends the widget's reload signal on a given D-Bus connection, with the widget kind as its only
 * string argument.
 */
#include "widgetviews/WidgetReload.h"

#include "widgetviews/WidgetFile.h"

#include <QDBusMessage>

namespace pondrel::WidgetReload {

bool send(const QDBusConnection& bus) {
  if (!bus.isConnected())
    return false;
  QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, kSignal);
  message << QString::fromUtf8(WidgetFile::kind.data(), static_cast<qsizetype>(WidgetFile::kind.size()));
  return bus.send(message);
}

}  // namespace pondrel::WidgetReload
