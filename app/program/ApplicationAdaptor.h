#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace pondrel {

/// The org.freedesktop.Application interface of the running instance: Activate (a plain
/// second launch: reopen), Open (links handed over by a second launch or the desktop) and
/// ActivateAction (only "quit"). The platform data is not used.
class ApplicationAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
  explicit ApplicationAdaptor(QObject* parent);

  std::function<void()> onActivate;
  std::function<void(const QStringList& links)> onOpen;
  std::function<void(const QString& action)> onAction;

public Q_SLOTS:
  void Activate(const QVariantMap& platformData);
  void Open(const QStringList& uris, const QVariantMap& platformData);
  void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);
};

}  // namespace pondrel
