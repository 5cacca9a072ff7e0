#include "app/theme/AppIcon.h"
#include "platform/system/SystemClock.h"
#include "platform/system/WallClockScheduler.h"
#include "widget/NextMeetingWidget.h"
#include "widget/WidgetCommandLine.h"
#include "widgetviews/WidgetFile.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  using namespace pondrel;
  // Read before the application starts, so a wrong option is told without a display.
  QStringList arguments;
  for (int index = 0; index < argc; ++index)
    arguments << QString::fromLocal8Bit(argv[index]);
  std::optional<WidgetCommandLine> options = WidgetCommandLine::parse(arguments);
  if (!options) {
    std::fputs(WidgetCommandLine::usage().c_str(), stderr);
    return 2;
  }
  if (options->help || options->version) {
    std::fputs((options->help ? WidgetCommandLine::usage() : WidgetCommandLine::versionLine()).c_str(), stdout);
    return 0;
  }

  // Only X11 (XWayland under a Wayland session) lets a window keep below the others and on
  // every desktop; a platform named in the environment still wins.
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("pondrel-widget"));
  QApplication::setDesktopFileName(QStringLiteral("com.pondrel.Pondrel.Widget"));
  QApplication::setWindowIcon(AppIcon::icon());

  WallClockScheduler scheduler;
  NextMeetingWidget widget({options->size, options->preview, WidgetFile::url(), [] { return SystemClock::now(); },
                            &scheduler,
                            [](const Url& url) {
                              // Through the desktop's handler of "pondrel:" links, which starts
                              // Pondrel when it does not run.
                              QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url.text())));
                            }});
  if (!options->preview)
    widget.listen(QDBusConnection::sessionBus());
  widget.show();
  return QApplication::exec();
}
