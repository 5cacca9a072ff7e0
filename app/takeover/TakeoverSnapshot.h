#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Date.h"
#include "core/base/Result.h"
#include "core/model/AttentionAlert.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The takeover picture of "--snapshot-takeover": a meeting or attention takeover with sample
/// content drawn off screen into a PNG at a screen's size, through the same views the
/// application shows, in the current look. The times come from the format context it is
/// given.
namespace pondrel::TakeoverSnapshot {

/// The screen size without "--screen".
inline constexpr QSize kDefaultScreen{1728, 1117};
/// The largest side accepted from "--screen".
inline constexpr int kLargestSide = 16384;

/// The picture's root view for a variant ("meeting", "snooze", "double", "reminder",
/// "inperson", "timer"; the first sample alert with two more waiting for none or any other
/// name), answering to nobody, sized to `screen`.
std::unique_ptr<QWidget> rootView(const std::optional<std::string>& variant, bool largeText, QSize screen,
                                  const FormatContext& context);

/// Draws the variant at `screen` (the default size when none) into a PNG at `path`. A
/// failure says why nothing was written.
Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, bool largeText,
                            std::optional<QSize> screen, const FormatContext& context);

}  // namespace pondrel::TakeoverSnapshot
