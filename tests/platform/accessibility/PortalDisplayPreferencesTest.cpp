/*
 * Tests PortalDisplayPreferences, which reads settings over D-Bus and reports when they change.
 * Also tests PortalDisplaySettings, which folds answers from the settings portal and from GNOME
 * keys into DisplayPreferences. A table of answer sequences covers which keys count, which values
 * and types are accepted, and how portal keys rank against GNOME keys. A further test covers
 * nested variant answers. The last test serves a FakePortal on the session bus, waits for the
 * initial read, then emits SettingChanged and counts the change signals.
 */
#include "platform/accessibility/PortalDisplayPreferences.h"

#include "support/app/Session.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pondrel;

namespace {

// Nests the value in QDBusVariant `times` times. For example, times 2 gives
// QDBusVariant(QDBusVariant(value)), which is one of the depths tried below.
QVariant wrapped(const QVariant& value, int times) {
  QVariant result = value;
  for (int i = 0; i < times; ++i)
    result = QVariant::fromValue(QDBusVariant(result));
  return result;
}

}  // namespace

TEST(PortalDisplaySettings, PortalKeysWinAndGnomeKeysFillIn) {
  struct Case {
    const char* name;
    std::vector<std::tuple<QString, QString, QVariant>> answers;
    DisplayPreferences expected;
  };
  const QString appearance = "org.freedesktop.appearance";
  const QString a11y = "org.gnome.desktop.a11y.interface";
  const QString gnome = "org.gnome.desktop.interface";
  // Only an unsigned 1 turns a portal key on, while 0 and unknown values leave it off. GNOME keys
  // are booleans, and enable-animations false means reduced motion. A portal answer of 0 stays in
  // force when the opposite GNOME answer arrives after it. Values of the wrong type change
  // nothing.
  const Case cases[] = {
      {"nothing answered", {}, {false, false}},
      {"portal keys on", {{appearance, "contrast", 1u}, {appearance, "reduced-motion", 1u}}, {true, true}},
      {"no preference", {{appearance, "contrast", 0u}, {appearance, "reduced-motion", 0u}}, {false, false}},
      {"unknown enumeration values",
       {{appearance, "contrast", 2u}, {appearance, "reduced-motion", 7u}},
       {false, false}},
      {"gnome keys alone",
       {{a11y, "high-contrast", true}, {gnome, "enable-animations", false}},
       {.reduceMotion = true, .increaseContrast = true}},
      {"gnome animations on", {{gnome, "enable-animations", true}}, {false, false}},
      {"portal key beats gnome key",
       {{appearance, "contrast", 0u},
        {a11y, "high-contrast", true},
        {appearance, "reduced-motion", 0u},
        {gnome, "enable-animations", false}},
       {false, false}},
      {"wrong types are ignored",
       {{appearance, "contrast", QString("1")}, {a11y, "high-contrast", 1u}, {gnome, "enable-animations", 0}},
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortalDisplaySettings settings;
    for (const auto& [nameSpace, key, value] : c.answers)
      settings.apply(nameSpace, key, value);
    EXPECT_EQ(settings.preferences(), c.expected);
  }
}

// Depths 0 to 2 are accepted and depth 3 is rejected. An unrelated portal key such as color-scheme
// is also rejected, and rejected answers leave the settings equal to a fresh instance.
TEST(PortalDisplaySettings, UnwrapsReadOneAndReadAnswersButNoDeeper) {
  const QString appearance = "org.freedesktop.appearance";
  for (int depth : {0, 1, 2}) {
    PortalDisplaySettings settings;
    EXPECT_TRUE(settings.apply(appearance, "contrast", wrapped(1u, depth))) << depth;
    EXPECT_TRUE(settings.preferences().increaseContrast) << depth;
  }
  PortalDisplaySettings settings;
  EXPECT_FALSE(settings.apply(appearance, "contrast", wrapped(1u, 3)));
  EXPECT_FALSE(settings.apply(appearance, "color-scheme", 1u));
  EXPECT_EQ(settings, PortalDisplaySettings{});
}

TEST(PortalDisplayPreferences, WithoutABusBothStayOff) {
  // A named connection that was never opened gives no bus, so current() stays at the default with
  // both preferences off.
  PortalDisplayPreferences preferences(QDBusConnection(QStringLiteral("not-connected")));
  EXPECT_EQ(preferences.current(), DisplayPreferences{});
}

namespace {

/// A settings portal on the test session's bus, answering ReadOne from a table.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
  // Answers are keyed as namespace + "/" + key, for example "org.freedesktop.appearance/contrast".
  QMap<QString, QVariant> values;

public slots:
  QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
    auto found = values.find(nameSpace + "/" + key);
    if (found == values.end()) {
      // A missing key is answered with a NotFound error. Once an error reply is sent, Qt discards
      // the returned value.
      sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
      return {};
    }
    return QDBusVariant(*found);
  }

signals:
  // The test emits this signal itself to stand for a setting changing on the desktop.
  void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

}  // namespace

TEST(PortalDisplayPreferences, ReadsAndFollowsThePortalInSession) {
  PONDREL_REQUIRE_SESSION();
  // The fake service gets a separate named connection, which is disconnected by the same name at
  // the end.
  auto serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
  ASSERT_TRUE(serviceBus.isConnected());
  FakePortal portal;
  portal.values["org.freedesktop.appearance/contrast"] = 1u;
  // enable-animations true keeps reduced motion off, which the check after the initial read relies
  // on.
  portal.values["org.gnome.desktop.interface/enable-animations"] = true;
  ASSERT_TRUE(serviceBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
  ASSERT_TRUE(serviceBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

  PortalDisplayPreferences preferences;
  QSignalSpy changed(&preferences, &DisplayPreferencesSource::changed);
  // The initial read is asynchronous, so the test pumps events until the portal's contrast answer
  // has taken effect.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preferences.current().increaseContrast; }, 5000));
  EXPECT_FALSE(preferences.current().reduceMotion);

  emit portal.SettingChanged("org.freedesktop.appearance", "reduced-motion", QDBusVariant(1u));
  ASSERT_TRUE(QTest::qWaitFor([&] { return preferences.current().reduceMotion; }, 5000));
  // The count of 2 covers the contrast turned on by the initial read and the reduced-motion change
  // from the signal.
  EXPECT_EQ(changed.count(), 2);

  // The name, the object and the connection are released so that no later test finds this portal
  // on the bus.
  serviceBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
  serviceBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
  QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
}

#include "PortalDisplayPreferencesTest.moc"
