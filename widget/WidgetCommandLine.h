#pragma once

#include "widgetviews/WidgetSize.h"

#include <QStringList>

#include <optional>

namespace pondrel {

/// The widget program's options: "--size small|medium" (medium when not given) and
/// "--preview", which shows the sample instead of the file.
struct WidgetCommandLine {
  WidgetSize size = WidgetSize::medium;
  bool preview = false;

  bool operator==(const WidgetCommandLine&) const = default;

  /// None for an unknown option, a size other than the two, or a missing size value.
  static std::optional<WidgetCommandLine> parse(const QStringList& arguments);
};

}  // namespace pondrel
