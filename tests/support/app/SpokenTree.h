#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

namespace pondrel::testing {

/// The names a screen reader meets walking the accessibility tree down from `widget`, the
/// widget's own first, in tree order; elements without a name are left out.
inline QStringList spokenNames(QWidget& widget) {
  QStringList names;
  auto walk = [&names](auto& self, QAccessibleInterface* node) -> void {
    if (!node)
      return;
    if (QString name = node->text(QAccessible::Name); !name.isEmpty())
      names << name;
    for (int i = 0; i < node->childCount(); ++i)
      self(self, node->child(i));
  };
  walk(walk, QAccessible::queryAccessibleInterface(&widget));
  return names;
}

}  // namespace pondrel::testing
