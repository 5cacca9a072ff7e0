/*
 * Turns the widget program's arguments into its options, returning none at the first unknown or
 * malformed argument, and supplies the usage and version texts that main prints.
 */
#include "widget/WidgetCommandLine.h"

// Set for this file alone by widget/CMakeLists.txt, so a new version rebuilds one file.
#ifndef PONDREL_VERSION
#define PONDREL_VERSION ""
#endif

namespace pondrel {

std::optional<WidgetCommandLine> WidgetCommandLine::parse(const QStringList& arguments) {
  WidgetCommandLine options;
  // The first argument is the program itself.
  const QStringList given = arguments.mid(1);
  // Both checks return before the loop, so a bad argument given beside them is not reported, and
  // "--version --help" answers with the help.
  if (given.contains(QLatin1String("--help")) || given.contains(QLatin1String("-h"))) {
    options.help = true;
    return options;
  }
  if (given.contains(QLatin1String("--version"))) {
    options.version = true;
    return options;
  }
  // Each argument either sets preview or gives a size, separately or joined with "="; a later size
  // replaces an earlier one, and "--preview" may repeat.
  for (qsizetype i = 0; i < given.size(); ++i) {
    const QString& argument = given[i];
    QString size;
    if (argument == QLatin1String("--preview")) {
      options.preview = true;
      continue;
    }
    if (argument == QLatin1String("--size")) {
      // "--size" as the last argument has no value.
      if (i + 1 >= given.size())
        return std::nullopt;
      size = given[++i];
    } else if (argument.startsWith(QLatin1String("--size="))) {
      // Seven is the length of "--size=", so "--size=small" leaves "small".
      size = argument.mid(7);
    } else {
      return std::nullopt;
    }
    // Matching is case-sensitive, so "Small" fails.
    if (size == QLatin1String("small"))
      options.size = WidgetSize::small;
    else if (size == QLatin1String("medium"))
      options.size = WidgetSize::medium;
    else
      return std::nullopt;
  }
  return options;
}

std::string WidgetCommandLine::usage() {
  return "Usage: pondrel-widget [--size small|medium] [--preview]\n"
         "\n"
         "Shows the next meeting from Pondrel in a small window on the desktop.\n"
         "\n"
         "  --size small|medium   small shows the next meeting alone; medium (the default)\n"
         "                        also lists the later ones\n"
         "  --preview             show a made-up sample instead of your meetings\n"
         "  -h, --help            print this help and exit\n"
         "  --version             print the version and exit\n";
}

std::string WidgetCommandLine::versionLine() { return std::string("pondrel-widget ") + PONDREL_VERSION + "\n"; }

}  // namespace pondrel
