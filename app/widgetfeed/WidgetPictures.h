#pragma once

#include "core/base/Date.h"
#include "core/base/Result.h"
#include "core/companion/WidgetSnapshot.h"
#include "core/model/MeetingEvent.h"
#include "core/model/SettingsValues.h"
#include "widgetviews/WidgetSize.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The widget's two command-line jobs: a picture of the widget with sample meetings
/// ("--snapshot-widget"), and a sample widget file so the installed widget shows something
/// ("--widget-sample"). Both go through the same snapshot, file and views as the application
/// and the widget.
namespace pondrel::WidgetPictures {

/// What one picture variant draws: its snapshot (none for "closed") and its size.
struct Sample {
  std::optional<WidgetSnapshot> snapshot;
  WidgetSize size = WidgetSize::medium;
};

/// The sample snapshot of a variant ("small", "join", "small-join", "now", "paused",
/// "empty", "closed"; anything else is the default medium picture) in the colours of `look`.
Sample sample(const std::optional<std::string>& variant, Look look, Date now);

/// The picture's view: the widget's face padded by 16 on a rounded background of radius 22,
/// transparent outside it, at the variant's size.
std::unique_ptr<QWidget> rootView(const std::optional<std::string>& variant, Look look, Date now);

/// Draws the picture into a PNG at `path`; a failure says why nothing was written.
Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, Look look);

/// The three sample events of the sample file, 12, 95 and 290 minutes from `now`.
std::vector<MeetingEvent> sampleEvents(Date now);

/// Writes the sample file to `file` in the colours of `look`, asks the widget to reload
/// whether or not that worked, and says "Wrote <path>" or "Could not write <path>" on `out`.
/// Without a file it says that this build has no widget folder and writes nothing. Answers
/// whether the file was written.
bool writeSampleFile(std::ostream& out, const std::optional<std::filesystem::path>& file, Look look, Date now,
                     const std::function<void()>& reload);

/// With this build's widget file, the current look, the clock and the session bus.
bool writeSampleFile(std::ostream& out);

}  // namespace pondrel::WidgetPictures
