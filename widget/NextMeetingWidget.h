#pragma once

#include "core/base/Date.h"
#include "core/base/Url.h"
#include "platform/system/Scheduler.h"
#include "widget/NextMeetingProvider.h"
#include "widgetviews/WidgetSize.h"

#include <QDBusConnection>
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace pondrel {

class DirectoryWatcher;
class NextMeetingWidgetView;

/// The "Next meeting" widget: a small frameless window on the desktop layer that shows the
/// timeline of "widget.json". Each entry shows from its date on; a new timeline is built when
/// the last one is half an hour old, when the application sends its reload signal and when
/// the file is replaced in its folder. The preview shows the made-up sample instead.
class NextMeetingWidget : public QObject {
  Q_OBJECT

public:
  struct Options {
    WidgetSize size = WidgetSize::medium;
    /// Shows the sample rather than the file.
    bool preview = false;
    /// The widget file; none when this build or setting has none.
    std::optional<std::filesystem::path> file;
    std::function<Date()> now;
    Scheduler* scheduler = nullptr;
    /// Opens a click's link; the desktop's URL handler in the program.
    std::function<void(const Url&)> open;
  };

  explicit NextMeetingWidget(Options options, QObject* parent = nullptr);
  ~NextMeetingWidget() override;

  NextMeetingWidgetView* view() const { return view_.get(); }
  const NextMeetingProvider::Timeline& timeline() const { return timeline_; }
  /// Whether the one-second repaint of a live countdown runs.
  bool isTicking() const { return tick_ != nullptr; }
  /// Whether the folder of the file is watched for replacements.
  bool isWatchingFolder() const;

  /// Shows the window below other windows, on every desktop, without taskbar or pager entry.
  void show();

  /// Listens for the application's reload signal on `bus`; false when it cannot.
  bool listen(QDBusConnection bus);

  /// Reads the file again and starts over with its timeline.
  void reload();

private slots:
  void onReloadSignal(const QString& kind);

private:
  void showCurrent();
  void watchFolder();

  Options options_;
  NextMeetingProvider::Timeline timeline_;
  std::unique_ptr<NextMeetingWidgetView> view_;
  std::unique_ptr<Scheduler::Wake> nextEntry_;
  std::unique_ptr<Scheduler::Wake> nextTimeline_;
  std::unique_ptr<Scheduler::Wake> tick_;
  DirectoryWatcher* watcher_ = nullptr;
};

}  // namespace pondrel
