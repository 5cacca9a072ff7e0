#include "widget/WidgetCommandLine.h"

namespace pondrel {

std::optional<WidgetCommandLine> WidgetCommandLine::parse(const QStringList& arguments) {
  WidgetCommandLine options;
  // The first argument is the program itself.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    QString size;
    if (argument == QLatin1String("--preview")) {
      options.preview = true;
      continue;
    }
    if (argument == QLatin1String("--size")) {
      if (i + 1 >= arguments.size())
        return std::nullopt;
      size = arguments[++i];
    } else if (argument.startsWith(QLatin1String("--size="))) {
      size = argument.mid(7);
    } else {
      return std::nullopt;
    }
    if (size == QLatin1String("small"))
      options.size = WidgetSize::small;
    else if (size == QLatin1String("medium"))
      options.size = WidgetSize::medium;
    else
      return std::nullopt;
  }
  return options;
}

}  // namespace pondrel
