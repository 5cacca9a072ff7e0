/*
 * Reads the desktop's contrast and motion preferences from the settings portal over D-Bus and
 * keeps them current. The constructor subscribes to SettingChanged and then asks for each of the
 * four keys with ReadOne, falling back to Read for a key when the portal lacks ReadOne. Answers
 * and signals both go through take, which hands the value to PortalDisplaySettings::apply and
 * emits changed only when the derived preferences differ. PortalDisplaySettings holds one optional
 * flag per key, and preferences combines them so that the portal's keys come ahead of the GNOME
 * ones.
 */
#include "platform/accessibility/PortalDisplayPreferences.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace pondrel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");

// nameSpace refers to one of the namespace constants above; they are defined earlier in this file,
// so they are initialized before kKeys.
struct Key {
  const QString& nameSpace;
  QString key;
};

// The keys read at start-up, and exactly the ones apply recognizes.
const Key kKeys[] = {
    {kAppearance, QStringLiteral("contrast")},
    {kAppearance, QStringLiteral("reduced-motion")},
    {kGnomeA11y, QStringLiteral("high-contrast")},
    {kGnomeInterface, QStringLiteral("enable-animations")},
};

/// The deprecated Read wraps the value in one more variant than ReadOne; a value is
/// unwrapped at most twice, so a hostile answer cannot make this loop.
QVariant unwrapped(QVariant value) {
  for (int i = 0; i < 2 && value.userType() == qMetaTypeId<QDBusVariant>(); ++i)
    value = value.value<QDBusVariant>().variant();
  return value;
}

/// The portal's enumerations are "u" values where 1 means "on" and anything else "no
/// preference".
std::optional<bool> enumeratedFlag(const QVariant& value) {
  // Signed and unsigned ints are both accepted: contrast 1 gives true, 0 or 2 give false (a known
  // "off"), and a string gives none, so the slot stays as it was.
  switch (value.userType()) {
  case QMetaType::UInt:
    return value.toUInt() == 1;
  case QMetaType::Int:
    return value.toInt() == 1;
  default:
    return std::nullopt;
  }
}

// Only a real bool counts; an int 0 or 1 reads as unreadable here.
std::optional<bool> booleanFlag(const QVariant& value) {
  if (value.userType() != QMetaType::Bool)
    return std::nullopt;
  return value.toBool();
}

}  // namespace

bool PortalDisplaySettings::apply(const QString& nameSpace, const QString& key, const QVariant& value) {
  QVariant plain = unwrapped(value);
  // slot stays null for any key outside kKeys, so such a key returns false without touching a
  // field.
  std::optional<bool>* slot = nullptr;
  std::optional<bool> flag;
  if (nameSpace == kAppearance && key == QLatin1String("contrast")) {
    slot = &contrast;
    flag = enumeratedFlag(plain);
  } else if (nameSpace == kAppearance && key == QLatin1String("reduced-motion")) {
    slot = &reducedMotion;
    flag = enumeratedFlag(plain);
  } else if (nameSpace == kGnomeA11y && key == QLatin1String("high-contrast")) {
    slot = &highContrast;
    flag = booleanFlag(plain);
  } else if (nameSpace == kGnomeInterface && key == QLatin1String("enable-animations")) {
    slot = &animations;
    flag = booleanFlag(plain);
  }
  if (!slot || !flag)
    return false;
  *slot = flag;
  return true;
}

DisplayPreferences PortalDisplaySettings::preferences() const {
  DisplayPreferences result;
  // contrast wins once known: contrast=false with highContrast=true gives false; contrast unset
  // with highContrast=true gives true; neither set gives false.
  result.increaseContrast = contrast.value_or(highContrast.value_or(false));
  // enable-animations has the opposite sense: with reducedMotion unset, animations=false gives
  // reduceMotion true, while animations unset gives false.
  result.reduceMotion = reducedMotion.value_or(animations ? !*animations : false);
  return result;
}

PortalDisplayPreferences::PortalDisplayPreferences(QDBusConnection bus, QObject* parent)
    : DisplayPreferencesSource(parent), bus_(std::move(bus)) {
  // Without a connection nothing is read or subscribed, so current stays at the defaults and
  // changed never fires.
  if (!bus_.isConnected())
    return;
  // QtDBus finds the slot's argument types by name, and QDBusVariant has none until it is
  // registered: without this the connection fails silently.
  qRegisterMetaType<QDBusVariant>();
  // Subscribing before the reads means that a change sent while the first answers are pending is
  // still seen.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(settingChanged(QString, QString, QDBusVariant)));
  for (const Key& key : kKeys)
    read(key.nameSpace, key.key, true);
}

void PortalDisplayPreferences::read(const QString& nameSpace, const QString& key, bool oneValueMethod) {
  auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                             oneValueMethod ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
  call << nameSpace << key;
  // The watcher is a child of this, so a call still pending when the source is destroyed goes with
  // it and its lambda never runs.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, nameSpace, key, oneValueMethod](QDBusPendingCallWatcher* finished) {
            // deleteLater rather than delete, because the watcher is still inside its finished
            // emission.
            finished->deleteLater();
            QDBusPendingReply<QDBusVariant> reply = *finished;
            if (reply.isError()) {
              // Portals before version 2 know only Read.
              if (oneValueMethod && reply.error().type() == QDBusError::UnknownMethod)
                read(nameSpace, key, false);
              // Any other error leaves the key unset, so the fallback value applies.
              return;
            }
            // Read's answer carries one more variant level, which unwrapped inside apply removes.
            take(nameSpace, key, QVariant::fromValue(reply.value()));
          });
}

void PortalDisplayPreferences::settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
  take(nameSpace, key, QVariant::fromValue(value));
}

void PortalDisplayPreferences::take(const QString& nameSpace, const QString& key, const QVariant& value) {
  // The comparison is on derived preferences: a GNOME high-contrast change while the portal's
  // contrast is already known changes nothing and emits nothing.
  DisplayPreferences before = settings_.preferences();
  if (!settings_.apply(nameSpace, key, value))
    return;
  if (settings_.preferences() != before)
    emit changed();
}

}  // namespace pondrel
