#include "widget/NextMeetingWidget.h"

#include "platform/files/DataFolder.h"
#include "platform/files/DirectoryWatcher.h"
#include "platform/x11/WindowStates.h"
#include "widget/NextMeetingWidgetView.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetReload.h"

#include <QWindow>

namespace pondrel {

namespace {

/// The preview's sample starts twelve minutes after it is made; it is made again before its
/// countdown runs out.
constexpr double kPreviewRenewSeconds = 600;

}  // namespace

NextMeetingWidget::NextMeetingWidget(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {
  Date now = options_.now();
  timeline_ = options_.preview
                  ? NextMeetingProvider::Timeline{{NextMeetingProvider::sample(now)}, now + kPreviewRenewSeconds}
                  : NextMeetingProvider::timeline(options_.file, now);
  view_ = std::make_unique<NextMeetingWidgetView>(options_.size, timeline_.entries.front());
  view_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
  view_->setWindowTitle(QStringLiteral("Next meeting"));
  connect(view_.get(), &NextMeetingWidgetView::clicked, this, [this](const Url& url) {
    if (options_.open)
      options_.open(url);
  });
  if (!options_.preview)
    watchFolder();
  showCurrent();
}

NextMeetingWidget::~NextMeetingWidget() = default;

bool NextMeetingWidget::isWatchingFolder() const { return watcher_ && watcher_->isWatching(); }

void NextMeetingWidget::show() {
  // The states go on the window before it is mapped, so it never shows up in the taskbar or
  // above other windows, even for a moment.
  view_->winId();
  QWindow* window = view_->windowHandle();
  WindowStates::keepOnAllDesktops(window);
  WindowStates::keepOnDesktopLayer(window);
  view_->show();
}

bool NextMeetingWidget::listen(QDBusConnection bus) {
  if (!bus.isConnected())
    return false;
  return bus.connect(QString(), WidgetReload::kPath, WidgetReload::kInterface, WidgetReload::kSignal, this,
                     SLOT(onReloadSignal(QString)));
}

void NextMeetingWidget::onReloadSignal(const QString& kind) {
  if (kind.toStdString() == WidgetFile::kind)
    reload();
}

void NextMeetingWidget::reload() {
  Date now = options_.now();
  timeline_ = options_.preview
                  ? NextMeetingProvider::Timeline{{NextMeetingProvider::sample(now)}, now + kPreviewRenewSeconds}
                  : NextMeetingProvider::timeline(options_.file, now);
  nextTimeline_.reset();
  showCurrent();
}

void NextMeetingWidget::watchFolder() {
  if (!options_.file)
    return;
  // The application replaces the file atomically, which a watch on the file itself would
  // lose; the folder's watch sees the new file move in. The widget makes the folder when it
  // starts before the application has ever written, as privately as the application does;
  // one that cannot be made now, or goes later, is taken up by the watch when it comes.
  std::filesystem::path folder = options_.file->parent_path();
  DataFolder::makePrivate(folder);
  watcher_ = new DirectoryWatcher(folder, this);
  connect(watcher_, &DirectoryWatcher::changed, this, &NextMeetingWidget::reload);
  watcher_->start();
}

void NextMeetingWidget::showCurrent() {
  Date now = options_.now();
  // The latest entry whose date has come; the first one when the clock went back.
  std::size_t index = 0;
  while (index + 1 < timeline_.entries.size() && timeline_.entries[index + 1].date <= now)
    ++index;
  if (!(view_->entry() == timeline_.entries[index]))
    view_->setEntry(timeline_.entries[index]);
  view_->advance(now);

  nextEntry_.reset();
  if (index + 1 < timeline_.entries.size())
    nextEntry_ = options_.scheduler->at(timeline_.entries[index + 1].date, 0, [this] { showCurrent(); });
  if (!nextTimeline_)
    nextTimeline_ = options_.scheduler->at(timeline_.reloadAt, 0, [this] { reload(); });

  if (view_->showsLiveCountdown()) {
    if (!tick_)
      tick_ = options_.scheduler->every(1, [this] { view_->advance(options_.now()); });
  } else {
    tick_.reset();
  }
}

}  // namespace pondrel
