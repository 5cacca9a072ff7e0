/*
 * Drives the three automation D-Bus interfaces end to end on a private bus. The fixture claims the
 * single-instance name, attaches the Shortcuts, Script and FocusFilter adaptors to the instance's
 * object, and opens a second connection to act as the caller. Shortcuts and Script calls reach the
 * coordinator through a ShortcutsBridge whose host is set only when startCoordinator runs, so
 * tests that skip it exercise the not-ready path. Each call is sent without blocking, and the
 * event loop is spun until its reply lands. Tests check reply texts, error names and the
 * coordinator's resulting pause, timer and alert state.
 */
#include "app/automation/FocusFilterAdaptor.h"
#include "app/automation/ScriptAdaptor.h"
#include "app/automation/ShortcutsAdaptor.h"
#include "app/localization/FormatContext.h"
#include "app/localization/TakeoverFormat.h"
#include "app/program/CoordinatorAutomationHost.h"
#include "app/program/SingleInstance.h"
#include "app/settings/SettingsTab.h"

#include "support/app/CoordinatorFakes.h"
#include "support/app/EventWaiting.h"
#include "support/app/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

using testing::CoordinatorHarness;
using testing::processEventsUntil;

// Interface names each call is addressed to on the instance's single object path.
const QString kShortcuts = QStringLiteral("com.pondrel.Pondrel.Shortcuts1");
const QString kScript = QStringLiteral("com.pondrel.Pondrel.Script1");
const QString kFocus = QStringLiteral("com.pondrel.Pondrel.FocusFilter1");

// Linear search of the coordinator's waiting alerts by id. It returns null when no waiting alert
// matches, which the tests use to prove an alert was cleared.
const AttentionAlert* waiting(const AppCoordinator& coordinator, const std::string& id) {
  for (const AttentionAlert& alert : coordinator.attention().waiting())
    if (alert.id == id)
      return &alert;
  return nullptr;
}

// Names the switch and the tab it is on as the settings window labels them.
const char* const kLinksOff = "Turn on \"Let links and scripts trigger alerts\" in Pondrel settings, under Automation.";

/// The running instance's object with the three automation interfaces, added after the name
/// was claimed as the program does, and a caller on a connection of its own. Calls are made
/// without blocking, since the interfaces answer on this same thread.
class AutomationDBusTest : public ::testing::Test {
protected:
  // A fixed en_US locale and UTC calendar, so that texts built in the tests with TakeoverFormat
  // match what the Shortcuts adaptor formats with the same factory.
  static FormatContext format() {
    return {QLocale("en_US"), Calendar::utc(), [] { return Date{}; }};
  }

  void SetUp() override {
    // Without a daemon there is no bus to claim a name on, so every test in the fixture is skipped
    // rather than failed.
    if (!bus.isRunning())
      GTEST_SKIP() << "dbus-daemon could not be started";
    instance = std::make_unique<SingleInstance>(bus.connect());
    // The adaptors are added only after the name is owned, matching the order the program uses.
    ASSERT_EQ(instance->claim(), SingleInstance::Claim::owned);
    // The 1 ms interval makes the bridge's wait for a host short. With ShortcutsBridge::maxChecks
    // at 50, an empty bridge gives up after about 50 ms instead of 50 × 100 ms = 5 s.
    new ShortcutsAdaptor(
        &instance->object(), instance->bus(), bridge, [] { return format(); }, std::chrono::milliseconds(1));
    new ScriptAdaptor(&instance->object(), instance->bus(), bridge);
    new FocusFilterAdaptor(&instance->object(), instance->bus(), focus);
    // A separate connection makes each call travel through the bus daemon as an outside caller's
    // would.
    caller = bus.connect();
  }

  /// Starts the coordinator on fakes with links on or off and publishes it.
  AppCoordinator& startCoordinator(bool linksEnabled) {
    // Links are off or on from the very first settings the coordinator sees.
    AlertSettings settings;
    settings.linksEnabled = linksEnabled;
    harness.startWith(settings);
    // The host reads the harness clock, so times in replies are harness.clock.now plus offsets.
    host = std::make_unique<CoordinatorAutomationHost>(*harness.coordinator, [this] { return harness.clock.now; });
    // Until this point the bridge has no host, so Shortcuts calls wait and Script calls fail at
    // once.
    bridge.setHost(host.get());
    return *harness.coordinator;
  }

  // The 30-second D-Bus timeout only limits a stuck call. EXPECT rather than ASSERT lets the test
  // still inspect the reply, which may be an error.
  QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath, interface, method);
    message.setArguments(arguments);
    // asyncCall is used because a blocking call would stall the thread that must also run the
    // adaptor answering it.
    QDBusPendingCall pending = caller.asyncCall(message, 30000);
    EXPECT_TRUE(processEventsUntil([&] { return pending.isFinished(); }));
    return pending.reply();
  }

  QVariant property(const QString& name) {
    // Standard Properties.Get on the FocusFilter interface. The value arrives wrapped in a
    // QDBusVariant and is unwrapped to the plain QVariant.
    QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {kFocus, name});
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }

  // Fails the test if the reply is not an error, then returns the error's message text.
  static std::string errorText(const QDBusMessage& reply) {
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    return reply.errorMessage().toStdString();
  }

  // Wraps any value as a D-Bus variant, so the Script methods receive a "v" argument. The tests
  // use this to pass a string, an int and a bool as the minutes.
  static QVariant minutes(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

  /// The values of a reply's "av" result.
  static QVariantList optionalResult(const QDBusMessage& reply) {
    // The "av" reply arrives as an unmarshalled QDBusArgument, so it is walked element by element.
    // An empty list means the method returned no value.
    QVariantList values;
    const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
      QDBusVariant value;
      argument >> value;
      values.append(value.variant());
    }
    argument.endArray();
    return values;
  }

  // Declared first so it is destroyed last, after the instance and caller connections that depend
  // on it.
  testing::PrivateBus bus;
  ShortcutsBridge bridge;
  FocusFilterState focus;
  std::unique_ptr<SingleInstance> instance;
  // Built with a name that is never connected; SetUp assigns the real caller connection.
  QDBusConnection caller{QStringLiteral("none")};
  CoordinatorHarness harness;
  // Declared after harness, so it is destroyed before the coordinator it refers to.
  std::unique_ptr<CoordinatorAutomationHost> host;
};

TEST_F(AutomationDBusTest, PauseAlertsObeysTheLinksSetting) {
  AppCoordinator& coordinator = startCoordinator(false);
  // With links off, even a pause is refused, with the text naming the setting to turn on.
  EXPECT_EQ(errorText(call(kShortcuts, QStringLiteral("PauseAlerts"), {90})), kLinksOff);
  EXPECT_EQ(coordinator.pausedUntil(), std::nullopt);
  // The place it names is the tab's own title.
  EXPECT_TRUE(QString::fromUtf8(kLinksOff).endsWith(
      QStringLiteral(", under %1.").arg(QString::fromStdString(title(SettingsTab::automation)))));

  // Changing settings on the running coordinator takes effect for the next call without restarting
  // anything.
  AlertSettings on = harness.settings();
  on.linksEnabled = true;
  harness.setSettings(on);
  QDBusMessage reply = call(kShortcuts, QStringLiteral("PauseAlerts"), {90});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // 90 minutes × 60 = 5400 seconds after the harness clock.
  Date end = harness.clock.now + 90 * 60;
  EXPECT_EQ(coordinator.pausedUntil(), end);
  std::string expected = "Alerts are paused until " + TakeoverFormat::time(end, format()) + ".";
  EXPECT_EQ(reply.arguments().value(0).toString().toStdString(), expected);
  // Pins the exact clock time shown, not just agreement with the formatter the adaptor also uses.
  EXPECT_NE(expected.find("11:30"), std::string::npos);
}

TEST_F(AutomationDBusTest, ShortcutsCommandsAnswerTheirDialogs) {
  AppCoordinator& coordinator = startCoordinator(true);
  auto dialog = [&](const QString& method, const QVariantList& arguments = {}) {
    return call(kShortcuts, method, arguments).arguments().value(0).toString().toStdString();
  };
  EXPECT_EQ(dialog(QStringLiteral("StartQuickTimer"), {25}), "Timer set for 25 minutes.");
  EXPECT_TRUE(coordinator.quickTimer());
  // 5000 minutes is clamped to 1440, one day.
  EXPECT_EQ(dialog(QStringLiteral("StartQuickTimer"), {5000}), "Timer set for 1440 minutes.");
  EXPECT_EQ(dialog(QStringLiteral("CancelQuickTimer")), "Timer canceled.");
  EXPECT_FALSE(coordinator.quickTimer());
  EXPECT_EQ(dialog(QStringLiteral("ResumeAlerts")), "Alerts are on.");
}

// All-day events and reminders do not count as the next meeting. A timed meeting added later is
// picked once the coordinator refreshes.
TEST_F(AutomationDBusTest, NextMeetingQueriesCheckLinksAndPickTheTimedMeeting) {
  MeetingEvent allDay = testing::meeting("all-day", harness.clock.now + 600);
  allDay.isAllDay = true;
  MeetingEvent reminder = testing::meeting("reminder", harness.clock.now + 600);
  reminder.isReminder = true;
  harness.calendar->stored = {allDay, reminder};
  startCoordinator(true);
  EXPECT_EQ(errorText(call(kShortcuts, QStringLiteral("GetNextMeeting"))), "No meeting is coming up.");
  EXPECT_EQ(errorText(call(kScript, QStringLiteral("NextMeeting"))), "No meeting is coming up.");

  harness.calendar->stored.push_back(testing::meeting("m1", harness.clock.now + 1800));
  // The coordinator only sees the new stored meeting after a refresh.
  harness.coordinator->refresh();
  QDBusMessage reply = call(kShortcuts, QStringLiteral("GetNextMeeting"));
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Meeting m1"));
  EXPECT_EQ(reply.arguments().value(1).toString().toStdString(),
            "Meeting m1 at " + TakeoverFormat::time(harness.clock.now + 1800, format()) + ".");
  // The start time is returned as Unix seconds in a 64-bit integer.
  EXPECT_EQ(call(kShortcuts, QStringLiteral("GetNextMeetingStartTime")).arguments().value(0).toLongLong(),
            static_cast<qlonglong>((harness.clock.now + 1800).toUnix()));

  QDBusMessage record = call(kScript, QStringLiteral("NextMeeting"));
  ASSERT_EQ(record.type(), QDBusMessage::ReplyMessage) << record.errorMessage().toStdString();
  QVariantMap map = qdbus_cast<QVariantMap>(record.arguments().value(0));
  // QVariantMap orders its keys, so keys() comes back alphabetical and the comparison is
  // order-stable.
  EXPECT_EQ(map.keys(), (QStringList{"calendarName", "endDate", "joinLink", "startDate", "title"}));
  // A meeting without a link still carries "joinLink", as an empty string, rather than leaving the
  // key out.
  EXPECT_EQ(map.value("joinLink").toString(), QString());
  EXPECT_EQ(map.value("calendarName").toString(), QStringLiteral("Work"));
  // The end is 3600 seconds after now, 1800 seconds after the meeting's start at now + 1800.
  EXPECT_EQ(map.value("endDate").toLongLong(), static_cast<qlonglong>((harness.clock.now + 3600).toUnix()));

  AlertSettings off = harness.settings();
  off.linksEnabled = false;
  harness.setSettings(off);
  // Turning links off refuses read-only queries as well as commands, on both interfaces.
  EXPECT_EQ(errorText(call(kShortcuts, QStringLiteral("GetNextMeeting"))), kLinksOff);
  EXPECT_EQ(errorText(call(kShortcuts, QStringLiteral("GetNextMeetingStartTime"))), kLinksOff);
  EXPECT_EQ(errorText(call(kScript, QStringLiteral("NextMeeting"))), kLinksOff);
}

// No coordinator is started here, because the focus filter works on FocusFilterState alone. Only
// exact case names are applied. "Off" is refused with InvalidArgs and leaves both the rule and the
// change count as they were.
TEST_F(AutomationDBusTest, FocusFilterAppliesRawTextsOnly) {
  int changes = 0;
  focus.onChange = [&] { ++changes; };
  EXPECT_EQ(property(QStringLiteral("Summary")).toString().toStdString(),
            "Meetings take over the screen. Questions take over the screen.");

  EXPECT_EQ(call(kFocus, QStringLiteral("Apply"), {"off", "hold"}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(property(QStringLiteral("Summary")).toString().toStdString(),
            "No meeting alerts. Questions wait until the Focus ends.");
  QVariantMap rule = qdbus_cast<QVariantMap>(property(QStringLiteral("Rule")));
  EXPECT_EQ(rule.value("meetings").toString(), QStringLiteral("off"));
  EXPECT_EQ(rule.value("questions").toString(), QStringLiteral("hold"));

  QDBusMessage refused = call(kFocus, QStringLiteral("Apply"), {"Off", "hold"});
  EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(focus.rule().meetings, FocusRule::Meetings::off);
}

TEST_F(AutomationDBusTest, ScriptAlertsAreRaisedAndResolvedByTitle) {
  AppCoordinator& coordinator = startCoordinator(true);
  QVariantMap options{{"body", QVariant::fromValue(QDBusVariant(QStringLiteral("Hang it up")))}};
  EXPECT_EQ(call(kScript, QStringLiteral("ShowAlert"), {QStringLiteral("Laundry is done"), options}).type(),
            QDBusMessage::ReplyMessage);
  // The alert id is "script|" followed by the title, and the source comes from the Script
  // interface.
  const AttentionAlert* alert = waiting(coordinator, "script|Laundry is done");
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->source, "AppleScript");
  EXPECT_EQ(alert->body, "Hang it up");

  // The title is trimmed before the id is built, so a padded title with a newline clears the same
  // alert.
  EXPECT_EQ(call(kScript, QStringLiteral("ClearAlert"), {QStringLiteral(" Laundry is done\n")}).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(waiting(coordinator, "script|Laundry is done"), nullptr);

  // A title that is blank after trimming gets an error message that includes an example of correct
  // usage.
  EXPECT_EQ(errorText(call(kScript, QStringLiteral("ShowAlert"), {QStringLiteral("  "), QVariantMap()})),
            "Give the alert a title, for example: show alert \"Laundry is done\"");
  EXPECT_EQ(errorText(call(kScript, QStringLiteral("ClearAlert"), {QString()})), "Pondrel could not use that request.");
  // Errors from the Script interface carry the adaptor's own error name.
  EXPECT_EQ(call(kScript, QStringLiteral("ClearAlert"), {QString()}).errorName().toStdString(),
            ScriptAdaptor::errorName);
}

TEST_F(AutomationDBusTest, ScriptPauseAndTimerTakeDefaultsAndAnswerDates) {
  AppCoordinator& coordinator = startCoordinator(true);
  // "soon" is not a number, so the pause falls back to 60 minutes: now + 3600.
  QVariantList paused = optionalResult(call(kScript, QStringLiteral("PauseAlerts"), {minutes(QStringLiteral("soon"))}));
  ASSERT_EQ(paused.size(), 1);
  EXPECT_EQ(paused.front().toLongLong(), static_cast<qlonglong>((harness.clock.now + 3600).toUnix()));
  // 5000 minutes is clamped to 1440, as for the Shortcuts timer.
  call(kScript, QStringLiteral("PauseAlerts"), {minutes(5000)});
  EXPECT_EQ(coordinator.pausedUntil(), harness.clock.now + 1440 * 60);

  // Zero minutes still gives a one-minute timer: now + 60.
  QVariantList timer = optionalResult(call(kScript, QStringLiteral("StartTimer"), {minutes(0)}));
  ASSERT_EQ(timer.size(), 1);
  EXPECT_EQ(timer.front().toLongLong(), static_cast<qlonglong>((harness.clock.now + 60).toUnix()));
  // A non-numeric false falls back to the 25-minute default: now + 1500.
  timer = optionalResult(call(kScript, QStringLiteral("StartTimer"), {minutes(false)}));
  ASSERT_EQ(timer.size(), 1);
  EXPECT_EQ(timer.front().toLongLong(), static_cast<qlonglong>((harness.clock.now + 25 * 60).toUnix()));

  EXPECT_EQ(call(kScript, QStringLiteral("CancelTimer")).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(call(kScript, QStringLiteral("ResumeAlerts")).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(coordinator.pausedUntil(), std::nullopt);
}

// startCoordinator is never called, so the bridge has no host. Shortcuts calls wait through their
// short checks and then fail with NotReady, while Script calls fail at once with the same text.
TEST_F(AutomationDBusTest, AnEmptyBridgeFailsShortcutsAfterWaitingAndScriptsAtOnce) {
  const char* notReady = "Pondrel did not start in time. Open it and try again.";
  EXPECT_EQ(errorText(call(kShortcuts, QStringLiteral("PauseAlerts"), {90})), notReady);
  EXPECT_EQ(errorText(call(kShortcuts, QStringLiteral("GetNextMeeting"))), notReady);
  EXPECT_EQ(call(kShortcuts, QStringLiteral("ResumeAlerts")).errorName(),
            QStringLiteral("com.pondrel.Pondrel.Error.NotReady"));
  for (const QString& method :
       {QStringLiteral("ResumeAlerts"), QStringLiteral("CancelTimer"), QStringLiteral("NextMeeting")})
    EXPECT_EQ(errorText(call(kScript, method)), notReady) << method.toStdString();
  EXPECT_EQ(errorText(call(kScript, QStringLiteral("PauseAlerts"), {minutes(5)})), notReady);
}

// whenHostReady polls the lookup every interval. After the 50th null result it calls back with
// null and stops.
TEST(ShortcutsBridgeWaitTest, LooksFiftyTimesThenGivesUp) {
  QObject context;
  int looks = 0;
  std::optional<AutomationHost*> answer;
  whenHostReady(
      &context,
      [&]() -> AutomationHost* {
        ++looks;
        return nullptr;
      },
      [&](AutomationHost* host) { answer = host; }, std::chrono::milliseconds(1));
  // With a 1 ms interval, all 50 looks finish quickly enough for processEventsUntil.
  ASSERT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, nullptr);
  EXPECT_EQ(looks, 50);
  EXPECT_EQ(ShortcutsBridge::maxChecks, 50);
  EXPECT_EQ(ShortcutsBridge::checkInterval, std::chrono::milliseconds(100));
}

// The first non-null look ends the polling. Here that is the third look, so no fourth look happens
// and the host is passed on as is.
TEST(ShortcutsBridgeWaitTest, GoesOnAtTheFirstLookThatFindsTheHost) {
  QObject context;
  CoordinatorHarness harness;
  harness.startWith(AlertSettings{});
  CoordinatorAutomationHost host(*harness.coordinator, [] { return Date{}; });
  int looks = 0;
  AutomationHost* answer = nullptr;
  bool answered = false;
  whenHostReady(
      &context, [&]() -> AutomationHost* { return ++looks == 3 ? &host : nullptr; },
      [&](AutomationHost* found) {
        answer = found;
        answered = true;
      },
      std::chrono::milliseconds(1));
  ASSERT_TRUE(processEventsUntil([&] { return answered; }));
  EXPECT_EQ(answer, &host);
  EXPECT_EQ(looks, 3);
}

}  // namespace
}  // namespace pondrel
