#pragma once

#include "platform/accessibility/DisplayPreferences.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

#include <optional>

namespace pondrel {

/// The settings-portal values behind the display preferences. The portal's own keys win; a
/// desktop whose portal predates them still answers its GNOME keys, which fill in.
struct PortalDisplaySettings {
  std::optional<bool> contrast;       ///< org.freedesktop.appearance contrast == 1
  std::optional<bool> reducedMotion;  ///< org.freedesktop.appearance reduced-motion == 1
  std::optional<bool> highContrast;   ///< org.gnome.desktop.a11y.interface high-contrast
  std::optional<bool> animations;     ///< org.gnome.desktop.interface enable-animations

  bool operator==(const PortalDisplaySettings&) const = default;

  /// Takes one answered value (plain or wrapped in one or two D-Bus variants); answers
  /// whether it was a key of ours with a readable value. Values of the wrong type are ignored.
  bool apply(const QString& nameSpace, const QString& key, const QVariant& value);

  DisplayPreferences preferences() const;
};

/// Reads reduce-motion and increased contrast from the desktop settings portal
/// (org.freedesktop.portal.Settings) and follows its SettingChanged signal. The reads are
/// asynchronous: until they are answered, and for good when there is no portal or bus,
/// both preferences are off.
class PortalDisplayPreferences : public DisplayPreferencesSource {
  Q_OBJECT
public:
  explicit PortalDisplayPreferences(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  DisplayPreferences current() const override { return settings_.preferences(); }

private slots:
  void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
  void read(const QString& nameSpace, const QString& key, bool oneValueMethod);
  void take(const QString& nameSpace, const QString& key, const QVariant& value);

  QDBusConnection bus_;
  PortalDisplaySettings settings_;
};

}  // namespace pondrel
