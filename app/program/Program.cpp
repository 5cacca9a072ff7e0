#include "app/program/Program.h"

#include "app/program/AppDelegate.h"
#include "app/program/ApplicationParts.h"
#include "app/program/CommandLine.h"
#include "app/program/CommandLineJobs.h"
#include "app/program/CommandLineUsage.h"
#include "app/program/LockKeeper.h"
#include "app/program/SingleInstance.h"
#include "app/program/StartGate.h"
#include "app/theme/Accessibility.h"
#include "app/theme/AppIcon.h"
#include "platform/accessibility/PortalDisplayPreferences.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "platform/system/QuitSignals.h"
#include "platform/x11/DisplayProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel::Program {

namespace {

QtMessageHandler qtHandler = nullptr;

/// Qt's warnings while a picture is drawn without a display ("This plugin does not support
/// propagateSizeHints()", a runtime folder it misses) say nothing about the picture, and the
/// job's standard error is for what the job itself reports: only Qt's critical and fatal
/// messages get through.
void keepQtQuiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && qtHandler)
    qtHandler(type, context, message);
}

int runJob(int& argc, char** argv, const CommandLine::Job& job, const CommandLine::PictureOptions& options) {
  if (!CommandLine::isPictureJob(job.kind)) {
    QCoreApplication app(argc, argv);
    return CommandLineJobs::run(job, options, std::cout, std::cerr);
  }
  // Pictures are drawn the same way on a desktop, over ssh and in CI: without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qtHandler = qInstallMessageHandler(keepQtQuiet);
  QApplication app(argc, argv);
  int status = CommandLineJobs::run(job, options, std::cout, std::cerr);
  qInstallMessageHandler(qtHandler);
  return status;
}

QStringList toStrings(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts)
    list.append(QString::fromStdString(text));
  return list;
}

/// The texts that read as links; the others are dropped.
std::vector<Url> toUrls(const QStringList& texts) {
  std::vector<Url> urls;
  for (const QString& text : texts)
    if (auto url = Url::parse(text.toStdString()))
      urls.push_back(std::move(*url));
  return urls;
}

/// Qt's xcb platform ends the process when the display refuses it; other platforms are the
/// user's own choice and left to Qt.
bool displayAvailable() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return !platform.startsWith("xcb") || DisplayProbe::canConnect();
}

/// Who runs is settled on the bus and the data folder's lock alone, without a display; the
/// exit status of a start that does not run, or nothing for one that does.
std::optional<int> settleWhoRuns(int& argc, char** argv, const QStringList& links, DataFolderLock& lock) {
  StartGate::Verdict verdict;
  {
    QCoreApplication gate(argc, argv);
    StartGate::SessionConnection bus;
    verdict = StartGate::settle(bus.connection(), links, lock);
  }
  switch (verdict) {
  case StartGate::Verdict::handedOver:
    return 0;
  case StartGate::Verdict::notAnswered:
    std::cerr << "Pondrel is running but did not answer.\n";
    return 1;
  case StartGate::Verdict::alreadyRunning:
    std::cerr << "Pondrel is already running for the data folder " << DataFolder::location().string()
              << ", and it could not be reached on the session bus.\n";
    return 1;
  case StartGate::Verdict::run:
    break;
  }
  if (!displayAvailable()) {
    std::cerr << "No display is available: Pondrel runs in a desktop session, and no running Pondrel took this "
                 "start over.\n";
    return 1;
  }
  return std::nullopt;
}

int runTrayApplication(int& argc, char** argv, const QStringList& links) {
  // Full-screen alerts can stay above other windows only on X11; under Wayland the
  // application therefore runs through XWayland.
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  // Held for the whole run, until after every part has saved and gone.
  DataFolderLock lock(DataFolder::location());
  if (std::optional<int> status = settleWhoRuns(argc, argv, links, lock))
    return *status;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pondrel"));
  QApplication::setDesktopFileName(QStringLiteral("com.pondrel.Pondrel"));
  QApplication::setWindowIcon(AppIcon::icon());
  // The tray item lives on without any window.
  QApplication::setQuitOnLastWindowClosed(false);
  // The lock stays held whoever removes its file, until after every part has saved and gone.
  LockKeeper keeper(lock);

  SingleInstance instance(QDBusConnection::sessionBus());
  SingleInstance::Claim claim = instance.claim();
  switch (claim) {
  case SingleInstance::Claim::runningElsewhere:
    // A Pondrel of another data folder took the name after the gate looked.
    if (instance.handOver(links))
      return 0;
    std::cerr << "Pondrel is running but did not answer.\n";
    return 1;
  case SingleInstance::Claim::noBus:
    std::cerr << "No session bus: links from the desktop cannot reach this Pondrel.\n";
    break;
  case SingleInstance::Claim::owned:
    break;
  }

  auto parts = std::make_unique<ApplicationParts>();
  if (claim == SingleInstance::Claim::owned)
    parts->exportAutomation(instance.object(), instance.bus());
  AppDelegate delegate(std::move(parts));
  instance.onOpen = [&delegate](const QStringList& opened) { delegate.open(toUrls(opened)); };
  instance.onActivate = [&delegate] { delegate.applicationShouldHandleReopen(); };
  instance.onQuit = [] { QCoreApplication::quit(); };
  // A logout or a service manager's stop ends the run as Quit does, with every save made.
  QuitSignals quitSignals([] { QCoreApplication::quit(); });

  // Reduce motion and increased contrast follow the desktop's settings portal.
  PortalDisplayPreferences displayPreferences;
  Accessibility::install(&displayPreferences);

  // The links this start was given arrive like links the desktop opens while launching.
  delegate.open(toUrls(links));
  QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
  int status = app.exec();
  Accessibility::install(nullptr);
  return status;
}

}  // namespace

int run(int& argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  CommandLine::Request request = CommandLine::request(arguments);
  switch (request.mode) {
  case CommandLine::Mode::printHelp:
    std::cout << CommandLineUsage::text();
    return 0;
  case CommandLine::Mode::printVersion:
    std::cout << CommandLineUsage::versionLine();
    return 0;
  case CommandLine::Mode::misuse:
    std::cerr << "pondrel: " << CommandLine::switchName(request.job->kind)
              << (request.job->kind == CommandLine::JobKind::snapshotSettings ? " needs a folder.\n\n"
                                                                              : " needs a file.\n\n")
              << CommandLineUsage::text();
    return CommandLine::kMisuseStatus;
  case CommandLine::Mode::runJob:
    return runJob(argc, argv, *request.job, CommandLine::pictureOptions(arguments));
  case CommandLine::Mode::runApplication:
    break;
  }
  return runTrayApplication(argc, argv, toStrings(CommandLine::links(arguments)));
}

}  // namespace pondrel::Program
