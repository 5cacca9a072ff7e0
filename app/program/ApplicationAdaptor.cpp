/*
 * Forwards each D-Bus call to its callback only when that callback is set, dropping the platform
 * data; Open also drops an empty link list.
 */
#include "app/program/ApplicationAdaptor.h"

namespace pondrel {

ApplicationAdaptor::ApplicationAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
  if (onActivate)
    onActivate();
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&) {
  if (onOpen && !uris.isEmpty())
    onOpen(uris);
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&, const QVariantMap&) {
  if (onAction)
    onAction(actionName);
}

}  // namespace pondrel
