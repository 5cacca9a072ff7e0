#include "app/program/SingleInstance.h"
#include "app/settings/AutomationTab.h"
#include "app/state/SettingsStore.h"
#include "core/model/AlertSettings.h"
#include "core/model/QuickTimer.h"
#include "platform/system/QSettingsDefaults.h"
#include "platform/system/SystemClock.h"
#include "platform/x11/Xcb.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/EventWaiting.h"
#include "support/app/Files.h"
#include "support/app/ProgramRun.h"
#include "support/app/Readme.h"
#include "support/app/RunningProgramFixture.h"
#include "widgetviews/WidgetFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

namespace pondrel {
namespace {

#ifdef PONDREL_EXECUTABLE

/// The program as the README's run command starts it.
class ProgramInSessionTest : public testing::RunningProgramFixture {
protected:
  void prepareHome() override {
    AlertSettings settings;
    settings.linksEnabled = true;
    keepSettings(settings);
  }

  std::optional<QuickTimer> storedTimer() const {
    std::optional<std::string> text = defaults().text("quickTimer");
    QuickTimer timer;
    if (!text || !fromJson(Json::parse(*text, nullptr, false), timer))
      return std::nullopt;
    return timer;
  }

  /// A method call the running instance answers only after the work in hand is done.
  bool roundTrip() {
    return callProgram(SingleInstance::kInterface, QStringLiteral("Activate"), {QVariantMap()}, -1).type() ==
           QDBusMessage::ReplyMessage;
  }

  /// Makes the takeover run a shortcut of the user's that keeps the input it was given; the
  /// path where that input ends up.
  QString keepTakeoverInputs(bool linksEnabled = false) {
    QDir().mkpath(home.filePath(QStringLiteral("config/Pondrel/shortcuts")));
    const QString noted = home.filePath(QStringLiteral("noted.json"));
    const QByteArray target = noted.toUtf8();
    const QString shortcut = home.filePath(QStringLiteral("config/Pondrel/shortcuts/Note"));
    EXPECT_TRUE(testing::writeFile(
        shortcut, "#!/bin/sh\ncp \"$1\" '" + target + ".tmp' && mv '" + target + ".tmp' '" + target + "'\n"));
    QFile::setPermissions(shortcut, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AlertSettings settings;
    settings.linksEnabled = linksEnabled;
    settings.shortcutOnTakeover = "Note";
    keepSettings(settings);
    return noted;
  }

  /// Runs a command the way a hook or a terminal does, through the shell; its exit status.
  int runShell(const std::string& command, const QString& folder) {
    testing::ProgramRun shell =
        testing::runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdString(command)},
                            environment, folder, 20'000);
    EXPECT_EQ(shell.status, 0) << shell.errors.toStdString();
    return shell.status;
  }
};

TEST_F(ProgramInSessionTest, OwnsTheBusNameRunsTheCoordinatorAndQuitsCleanly) {
  startRunning();

  // An agent's question reaches the waiting list: the coordinator is running.
  ASSERT_TRUE(testing::processEventsUntil([&] { return QDir(dataFile(QStringLiteral("inbox"))).exists(); }));
  ASSERT_TRUE(placeDataFile(QStringLiteral("inbox/q.json"),
                            R"({"id":"q9","source":"Codex","kind":"question","title":"Merge?"})"));
  EXPECT_TRUE(testing::processEventsUntil([&] {
    QFile waiting(dataFile(QStringLiteral("waiting.json")));
    return waiting.open(QIODevice::ReadOnly) && waiting.readAll().contains("\"q9\"");
  }));

  // A plain second start is a reopen.
  EXPECT_EQ(runSecond({}), 0);
  EXPECT_EQ(running.state(), QProcess::Running);

  QDBusMessage quit = callProgram(SingleInstance::kInterface, QStringLiteral("ActivateAction"),
                                  {QStringLiteral("quit"), QVariantList(), QVariantMap()}, -1);
  EXPECT_EQ(quit.type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(running.waitForFinished(60'000));
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
  EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(SingleInstance::kServiceName));
}

TEST_F(ProgramInSessionTest, ScriptsAndTheFocusFilterReachTheRunningProgram) {
  // A shortcut the user keeps, run at the takeover of the script's alert below.
  const QString noted = keepTakeoverInputs(true);
  startRunning();

  QDBusMessage focus = callProgram(QStringLiteral("com.pondrel.Pondrel.FocusFilter1"), QStringLiteral("Apply"),
                                   {QStringLiteral("bannerOnly"), QStringLiteral("takeOver")}, 30'000);
  EXPECT_EQ(focus.type(), QDBusMessage::ReplyMessage) << focus.errorMessage().toStdString();
  // The Shortcuts actions wait for the coordinator, so this one also tells it is up.
  QDBusMessage resumed =
      callProgram(QStringLiteral("com.pondrel.Pondrel.Shortcuts1"), QStringLiteral("ResumeAlerts"), {}, 30'000);
  EXPECT_EQ(resumed.arguments().value(0).toString(), QStringLiteral("Alerts are on."))
      << resumed.errorMessage().toStdString();
  QDBusMessage shown = callProgram(QStringLiteral("com.pondrel.Pondrel.Script1"), QStringLiteral("ShowAlert"),
                                   {QStringLiteral("Laundry is done"), QVariantMap()}, 30'000);
  EXPECT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();

  ASSERT_TRUE(testing::processEventsUntil([&] { return QFile::exists(noted); }));
  QFile input(noted);
  ASSERT_TRUE(input.open(QIODevice::ReadOnly));
  EXPECT_EQ(input.readAll(), R"({"event":"takeover","kind":"alert","source":"AppleScript","title":"Laundry is done"})");
}

TEST_F(ProgramInSessionTest, TheReadmesAgentCommandsTakeOverTheScreenAndGiveItBack) {
  const std::string question = testing::readmeBlock("## Questions from coding agents", "sh", R"("kind": "question")");
  const std::string resolve = testing::readmeBlock("## Questions from coding agents", "sh", R"("action": "resolve")");
  ASSERT_FALSE(question.empty());
  ASSERT_FALSE(resolve.empty());
  const QString noted = keepTakeoverInputs();
  startRunning();

  // Run as hooks would: by the shell, in the project the agent works in, each as printed.
  const QString project = home.filePath(QStringLiteral("my-project"));
  ASSERT_TRUE(QDir().mkpath(project));
  ASSERT_EQ(runShell(question, project), 0);

  ASSERT_TRUE(testing::processEventsUntil([&] { return QFile::exists(noted); }));
  EXPECT_EQ(testing::readFile(noted),
            R"({"event":"takeover","kind":"alert","source":"Coding agent","title":"Waiting for you in my-project"})");
  const QString takeover = QStringLiteral("^Pondrel, Coding agent");
  ASSERT_TRUE(testing::processEventsUntil([&] { return windowShows(takeover); }));

  // Answered in the agent's own window: the resolve hook takes the question away.
  ASSERT_EQ(runShell(resolve, project), 0);
  EXPECT_TRUE(testing::processEventsUntil([&] { return !windowShows(takeover); })) << "the takeover stayed";
  EXPECT_TRUE(testing::processEventsUntil([&] {
    return QDir(dataFile(QStringLiteral("inbox"))).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty() &&
           !testing::readFile(dataFile(QStringLiteral("waiting.json"))).contains("agent-my-project");
  })) << "the question is still waiting";
}

TEST_F(ProgramInSessionTest, AnInboxThatIsALinkIsRefusedWithANoticeAndNothingWhereItLeadsGoes) {
  // A folder of the user's with files the inbox's clean-up would take: hours old, a message.
  const std::filesystem::path elsewhere = home.filePath(QStringLiteral("somefolder")).toStdString();
  std::filesystem::create_directories(elsewhere);
  const std::vector<std::string> names{"notes.txt", ".hidden", "q.json"};
  for (const std::string& name : names) {
    ASSERT_TRUE(
        testing::writeFile(QString::fromStdString((elsewhere / name).string()), R"({"id":"q1","title":"Merge?"})"));
    std::filesystem::last_write_time(elsewhere / name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  ASSERT_TRUE(QDir().mkpath(dataFile({})));
  std::filesystem::create_directory_symlink(elsewhere, dataFile(QStringLiteral("inbox")).toStdString());

  startRunning();
  QByteArray errors;
  EXPECT_TRUE(testing::processEventsUntil([&] {
    errors += running.readAllStandardError();
    return errors.contains("symbolic link");
  })) << errors.toStdString();
  EXPECT_TRUE(errors.contains(dataFile(QStringLiteral("inbox")).toUtf8())) << "the notice names the folder";
  ASSERT_TRUE(roundTrip());
  for (const std::string& name : names)
    EXPECT_TRUE(std::filesystem::exists(elsewhere / name)) << name;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), std::filesystem::directory_iterator()), 3);
  EXPECT_TRUE(std::filesystem::is_symlink(dataFile(QStringLiteral("inbox")).toStdString()));
}

TEST_F(ProgramInSessionTest, TheSettingsExampleCommandShowsItsAlert) {
  const QString noted = keepTakeoverInputs(true);
  startRunning();

  ASSERT_EQ(runShell(AutomationTab::kExampleCommand, home.path()), 0);

  ASSERT_TRUE(testing::processEventsUntil([&] { return QFile::exists(noted); }));
  EXPECT_EQ(testing::readFile(noted),
            R"({"event":"takeover","kind":"alert","source":"AppleScript","title":"Laundry is done"})");
}

TEST_F(ProgramInSessionTest, ASecondStartHandsItsLinkToTheRunningInstance) {
  startRunning();

  const Date handedOver = SystemClock::now();
  EXPECT_EQ(runSecond({QStringLiteral("pondrel://timer?minutes=5")}), 0);
  ASSERT_TRUE(roundTrip());
  // The settings file is saved after the answer, at the program's next turn or shortly after
  // its last save.
  ASSERT_TRUE(testing::processEventsUntil([&] { return storedTimer().has_value(); }));
  std::optional<QuickTimer> timer = storedTimer();
  ASSERT_TRUE(timer.has_value());
  EXPECT_EQ(timer->minutes, 5);
  // About five minutes from the hand-over; the slack is for a slow machine, not a deadline.
  EXPECT_NEAR(timer->endsAt - handedOver, 300, 30);
}

// From a shell without a display (ssh, a cron job, a service) the link still reaches the
// running program over the bus; with nobody to take it, the start says why in a line and
// ends instead of aborting.
TEST_F(ProgramInSessionTest, AStartWithoutADisplayHandsItsLinkOverOrSaysWhyItCannotRun) {
  QProcessEnvironment noDisplay = environment;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    noDisplay.remove(QString::fromLatin1(name));
  const QStringList link{QStringLiteral("pondrel://timer?minutes=5")};

  testing::ProgramRun alone = testing::runProgram(QStringLiteral(PONDREL_EXECUTABLE), link, noDisplay);
  EXPECT_EQ(alone.status, 1) << alone.errors.toStdString();
  EXPECT_TRUE(alone.errors.contains(QStringLiteral("No display is available"))) << alone.errors.toStdString();
  EXPECT_FALSE(storedTimer().has_value());

  startRunning();
  testing::ProgramRun handed = testing::runProgram(QStringLiteral(PONDREL_EXECUTABLE), link, noDisplay);
  EXPECT_EQ(handed.status, 0) << handed.errors.toStdString();
  ASSERT_TRUE(roundTrip());
  ASSERT_TRUE(testing::processEventsUntil([&] { return storedTimer().has_value(); }));
  EXPECT_EQ(storedTimer()->minutes, 5);
}

TEST_F(ProgramInSessionTest, OfTwelveLinksAtStartTheFirstTenRun) {
  QStringList links;
  for (int minutes = 1; minutes <= 12; ++minutes)
    links << QStringLiteral("pondrel://timer?minutes=%1").arg(minutes);
  startRunning(links);

  // Launching runs the kept links in one go; a call answered after it sees them all done.
  ASSERT_TRUE(testing::processEventsUntil([&] { return storedTimer().has_value(); }));
  ASSERT_TRUE(roundTrip());
  ASSERT_TRUE(storedTimer().has_value());
  EXPECT_EQ(storedTimer()->minutes, 10);
}

TEST_F(ProgramInSessionTest, ThePauseHotKeyWorksWhileThePanelIsOpen) {
  startRunning();
  auto paused = [&] {
    std::optional<std::string> text = defaults().text(SettingsStore::settingsKey);
    AlertSettings settings;
    return text && fromJson(Json::parse(*text, nullptr, false), settings) && settings.pausedUntil.has_value();
  };
  ASSERT_FALSE(paused());

  // A reopen opens the panel, a popup that takes the whole keyboard while it shows.
  ASSERT_TRUE(roundTrip());
  ASSERT_TRUE(testing::processEventsUntil([] { return windowShows(QStringLiteral("^Pondrel panel$")); }));
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+p")}),
            0);
  EXPECT_TRUE(testing::processEventsUntil(paused));
}

/// What `xprop` says of a property, without its name.
QString xprop(const QStringList& arguments) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), arguments);
  xprop.waitForFinished(20'000);
  QString text = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
  return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

/// The windows of process `pid` that the window manager lists as its clients, the ones a task
/// bar shows; an icon embedded in a tray is none of them.
QStringList taskBarWindowsOf(qint64 pid) {
  QStringList windows;
  const QString clients =
      xprop({QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_CLIENT_LIST")});
  for (const QString& part : clients.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QString window = part.trimmed().section(QLatin1Char(' '), -1);
    if (!window.startsWith(QLatin1String("0x")))
      continue;
    if (xprop({QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("_NET_WM_PID")}) ==
        QString::number(pid))
      windows << window;
  }
  return windows;
}

/// Asks the window manager to close `window`, as a task bar's close item does
/// (`_NET_CLOSE_WINDOW`); false without an X11 connection.
bool closeAsTheTaskBarDoes(const QString& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  bool ok = false;
  const auto id = static_cast<xcb_window_t>(window.toUInt(&ok, 0));
  if (!c || !ok)
    return false;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = internAtom(c, "_NET_CLOSE_WINDOW");
  message.data.data32[1] = 2;  // from a pager or task bar
  xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return true;
}

/// Whether the window manager keeps `window` minimised.
bool minimised(const QString& window) {
  return xprop({QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("_NET_WM_STATE")})
      .contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

TEST_F(ProgramInSessionTest, ShowsItsWindowWhileNoTrayRunsInSessionNoTray) {
  startRunning();
  QStringList windows;
  ASSERT_TRUE(testing::processEventsUntil([&] {
    windows = taskBarWindowsOf(running.processId());
    return !windows.isEmpty();
  })) << "no Pondrel window in the task bar";
  ASSERT_EQ(windows.size(), 1);
  // The window class the desktop entry names, and the icon every window carries.
  EXPECT_EQ(xprop({QStringLiteral("-id"), windows[0], QStringLiteral("-notype"), QStringLiteral("WM_CLASS")}),
            QStringLiteral("\"pondrel\", \"Pondrel\""));
  EXPECT_TRUE(xprop({QStringLiteral("-id"), windows[0], QStringLiteral("_NET_WM_ICON")}).contains("48 x 48"));

  // A tray that starts takes the item, and the window goes; when the tray ends it is back.
  QProcess tray;
  tray.start(QStringLiteral("trayer"),
             {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"), QStringLiteral("24")});
  ASSERT_TRUE(tray.waitForStarted());
  EXPECT_TRUE(testing::processEventsUntil([&] { return taskBarWindowsOf(running.processId()).isEmpty(); }))
      << "the window stayed beside the tray";
  tray.kill();
  tray.waitForFinished();
  EXPECT_TRUE(testing::processEventsUntil([&] {
    windows = taskBarWindowsOf(running.processId());
    return windows.size() == 1;
  })) << "the window did not come back when the tray ended";

  // Closed from the task bar, it is the only way back to Pondrel: it stays there, minimised.
  ASSERT_EQ(windows.size(), 1);
  ASSERT_FALSE(minimised(windows[0]));
  ASSERT_TRUE(closeAsTheTaskBarDoes(windows[0]));
  EXPECT_TRUE(testing::processEventsUntil([&] { return minimised(windows[0]); })) << "the window did not minimise";
  EXPECT_EQ(taskBarWindowsOf(running.processId()), windows);
  // A second start brings it back, with the panel.
  EXPECT_EQ(runSecond({}), 0);
  EXPECT_TRUE(testing::processEventsUntil([&] { return !minimised(windows[0]); })) << "the window stayed minimised";
  EXPECT_TRUE(testing::processEventsUntil([] { return windowShows(QStringLiteral("^Pondrel panel$")); }));
  EXPECT_EQ(taskBarWindowsOf(running.processId()), windows);

  // The window that will not close for the user does not keep Pondrel from quitting.
  QDBusMessage quit = callProgram(SingleInstance::kInterface, QStringLiteral("ActivateAction"),
                                  {QStringLiteral("quit"), QVariantList(), QVariantMap()}, -1);
  EXPECT_EQ(quit.type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(running.waitForFinished(60'000)) << "Pondrel did not quit";
}

TEST_F(ProgramInSessionTest, ShowsNoWindowBesideATrayInSessionTray) {
  startRunning();
  // The Shortcuts actions answer once the coordinator runs, which has then settled its window.
  QDBusMessage answer =
      callProgram(QStringLiteral("com.pondrel.Pondrel.Shortcuts1"), QStringLiteral("ResumeAlerts"), {}, 30'000);
  ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
  // The icon sits in the tray.
  ASSERT_TRUE(testing::processEventsUntil([&] { return showsAWindow(); }));
  EXPECT_EQ(taskBarWindowsOf(running.processId()), QStringList());
}

TEST_F(ProgramInSessionTest, AnOpenCallOfTwentyThousandLinksRunsTenAndTheBusKeepsAnswering) {
  startRunning();
  ASSERT_TRUE(roundTrip());

  QStringList links;
  for (int i = 0; i < 20'000; ++i)
    links << QStringLiteral("pondrel://timer?minutes=%1").arg(i % 1440 + 1);
  // Limits that only catch a hang.
  QDBusMessage opened = callProgram(SingleInstance::kInterface, QStringLiteral("Open"), {links, QVariantMap()}, 20'000);
  EXPECT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();

  QDBusMessage described =
      callProgram(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {}, 20'000);
  EXPECT_EQ(described.type(), QDBusMessage::ReplyMessage) << described.errorMessage().toStdString();
  // The call's ten links are saved together, after the answer.
  ASSERT_TRUE(testing::processEventsUntil([&] { return storedTimer().has_value(); }));
  EXPECT_EQ(storedTimer()->minutes, 10);
}

TEST_F(ProgramInSessionTest, TwoThousandOpenCallsOfTimerAndPauseLinksLeaveTheBusAnsweringAndAreAllSavedAtQuit) {
  startRunning();
  ASSERT_TRUE(roundTrip());

  // Each call starts the timer nine times and pauses once, ten changes of the settings file.
  constexpr int kCalls = 2'000;
  QDBusConnection bus = QDBusConnection::sessionBus();
  std::vector<QDBusPendingCall> calls;
  calls.reserve(kCalls);
  for (int call = 0; call < kCalls; ++call) {
    QStringList links;
    for (int link = 0; link < 9; ++link)
      links << QStringLiteral("pondrel://timer?minutes=%1").arg((call * 9 + link) % 1440 + 1);
    links << QStringLiteral("pondrel://pause?minutes=%1").arg(call % 600 + 1);
    QDBusMessage open = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                       SingleInstance::kInterface, QStringLiteral("Open"));
    open.setArguments({links, QVariantMap()});
    calls.push_back(bus.asyncCall(open, 120'000));
  }
  const Date lastPause = SystemClock::now();
  // Queued behind every one of them. Limits that only catch a hang.
  QDBusMessage described =
      callProgram(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {}, 60'000);
  EXPECT_EQ(described.type(), QDBusMessage::ReplyMessage) << described.errorMessage().toStdString();
  int answered = 0;
  for (QDBusPendingCall& call : calls) {
    call.waitForFinished();
    answered += !call.isError();
  }
  EXPECT_EQ(answered, kCalls);

  QDBusMessage quit = callProgram(SingleInstance::kInterface, QStringLiteral("ActivateAction"),
                                  {QStringLiteral("quit"), QVariantList(), QVariantMap()}, -1);
  EXPECT_EQ(quit.type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(running.waitForFinished(60'000));
  EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();

  // The last call's changes are the ones on disk.
  ASSERT_TRUE(storedTimer().has_value());
  EXPECT_EQ(storedTimer()->minutes, ((kCalls - 1) * 9 + 8) % 1440 + 1);
  std::optional<std::string> text = defaults().text(SettingsStore::settingsKey);
  AlertSettings settings;
  ASSERT_TRUE(text && fromJson(Json::parse(*text, nullptr, false), settings));
  ASSERT_TRUE(settings.pausedUntil.has_value());
  // Paused for the last call's minutes from about when it was sent; the slack is for a slow
  // machine, not a deadline.
  EXPECT_NEAR(*settings.pausedUntil - lastPause, ((kCalls - 1) % 600 + 1) * 60, 60);
  EXPECT_TRUE(settings.linksEnabled);
  // The widget file, rewritten with the pause, shows the last one too.
  std::optional<WidgetSnapshot> widget =
      WidgetFile::read(WidgetFile::location(dataFile(QString()).toStdString(), WidgetFile::groupName()));
  ASSERT_TRUE(widget.has_value());
  EXPECT_EQ(widget->pausedUntil, settings.pausedUntil);
}

// A logout or a service manager stops the program with SIGTERM: the run ends as Quit ends it,
// and the changes of a burst that still wait for their save reach the disk.
TEST_F(ProgramInSessionTest, ATerminateSignalEndsTheRunAsQuitDoesAndKeepsTheLastChanges) {
  startRunning();
  ASSERT_TRUE(roundTrip());
  QDBusConnection bus = QDBusConnection::sessionBus();
  std::vector<QDBusPendingCall> calls;
  for (int minutes = 1; minutes <= 50; ++minutes) {
    QDBusMessage open = QDBusMessage::createMethodCall(SingleInstance::kServiceName, SingleInstance::kObjectPath,
                                                       SingleInstance::kInterface, QStringLiteral("Open"));
    open.setArguments({QStringList{QStringLiteral("pondrel://timer?minutes=%1").arg(minutes)}, QVariantMap()});
    calls.push_back(bus.asyncCall(open, 60'000));
  }
  for (QDBusPendingCall& call : calls) {
    call.waitForFinished();
    ASSERT_FALSE(call.isError()) << call.error().message().toStdString();
  }
  running.terminate();
  ASSERT_TRUE(running.waitForFinished(60'000));
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
  ASSERT_TRUE(storedTimer().has_value());
  EXPECT_EQ(storedTimer()->minutes, 50);
}

TEST_F(ProgramInSessionTest, AJobRunsWithoutTheRunningInstance) {
  testing::ProgramRun job = testing::runProgram(QStringLiteral(PONDREL_EXECUTABLE),
                                                {QStringLiteral("--check-sharing"), QStringLiteral("1")}, environment);
  EXPECT_EQ(job.status, 0) << job.errors.toStdString();
  EXPECT_TRUE(job.output.startsWith("sharing: ")) << job.output.toStdString();
}

#endif

}  // namespace
}  // namespace pondrel
