#pragma once

#include "app/widgetfeed/WidgetFeeding.h"
#include "core/companion/WidgetSnapshot.h"
#include "core/model/SettingsValues.h"
#include "platform/files/SaveOutcome.h"

#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

namespace pondrel {

/// The application's writer of the widget file. Each refresh makes a snapshot; the file is
/// rewritten when what the widget shows changed, or, unchanged, at most every 900 seconds so
/// its writing time stays fresh for the widget's staleness rule. The widget is asked to
/// reload only when the content changed, so the periodic rewrite never wakes it.
///
/// A change that comes less than `burstSeconds` after the last write waits for the end of
/// that time and is written then with whatever changed meanwhile: a flood of links each
/// pausing alerts costs a few writes and disk syncs, not one each. What waits is written when
/// the feed goes.
class WidgetFeed final : public WidgetFeeding {
public:
  /// Unchanged content is rewritten no sooner than this after the last write.
  static constexpr double rewriteAfterSeconds = 900;
  static constexpr double burstSeconds = 0.2;

  /// `file` is where the widget file goes (none: a build without a widget file, and the feed
  /// does nothing); `look` gives the current look; `reload` asks the widget to read the file
  /// again; `reports`, when given, hears the outcome of every write. A write that failed is
  /// tried again at the next update.
  WidgetFeed(std::optional<std::filesystem::path> file, std::function<Look()> look, std::function<void()> reload,
             SaveReporting* reports = nullptr);
  ~WidgetFeed() override;
  WidgetFeed(const WidgetFeed&) = delete;
  WidgetFeed& operator=(const WidgetFeed&) = delete;

  void update(const std::vector<const MeetingEvent*>& events, bool hasCalendarAccess, std::optional<Date> pausedUntil,
              Date now) override;

  /// The snapshot of the last successful write of this run; never read back from the file.
  const std::optional<WidgetSnapshot>& last() const { return last_; }

  /// The widget's colours of a look: its palette's background, accent, highlight and
  /// text-on-accent colours.
  static WidgetSnapshot::Colors colors(Look look);

private:
  void write(WidgetSnapshot snapshot);
  void writePending();

  std::optional<std::filesystem::path> file_;
  std::function<Look()> look_;
  std::function<void()> reload_;
  SaveReporting* reports_;
  std::optional<WidgetSnapshot> last_;
  /// A change made during a burst, written when it ends.
  std::optional<WidgetSnapshot> pending_;
  QTimer burstEnd_;
};

}  // namespace pondrel
