#include "platform/desktop/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace pondrel {

namespace {

// The desktop entry's name, which is also the name of the icon.
const QString kApplicationID = QStringLiteral("com.pondrel.Pondrel");
// The service decides how long the notice stays.
constexpr int kServerTimeout = -1;

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

void FreedesktopNotifications::post(const std::string& title, const std::string& body) {
  if (!bus_.isConnected())
    return;
  QDBusMessage notify = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
  QVariantMap hints{{QStringLiteral("desktop-entry"), kApplicationID}};
  notify << QStringLiteral("Pondrel") << 0u << kApplicationID << QString::fromStdString(title)
         << QString::fromStdString(body) << QStringList() << hints << kServerTimeout;
  // The notice's id is of no use to us, so the answer is not awaited.
  bus_.send(notify);
}

}  // namespace pondrel
