#pragma once

#include "widgetviews/WidgetSize.h"

#include <QStringList>

#include <optional>
#include <string>

namespace pondrel {

/// The widget program's options: "--size small|medium" (medium when not given) and
/// "--preview", which shows the sample instead of the file; "--help" (or "-h") and
/// "--version" print and end.
struct WidgetCommandLine {
  WidgetSize size = WidgetSize::medium;
  bool preview = false;
  bool help = false;
  bool version = false;

  bool operator==(const WidgetCommandLine&) const = default;

  /// None for an unknown option, a size other than the two, or a missing size value; help
  /// and the version are read first, so they answer whatever else is given.
  static std::optional<WidgetCommandLine> parse(const QStringList& arguments);

  /// The usage, ending in a line break.
  static std::string usage();
  /// "pondrel-widget 1.2.0", ending in a line break.
  static std::string versionLine();
};

}  // namespace pondrel
