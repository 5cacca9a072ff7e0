/*
 * Makes a screen reader see a SpokenGroup as one static text with no children, through an
 * accessibility factory installed when the first group is made.
 */
#include "app/widgets/SpokenGroup.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace pondrel {

namespace {

/// The group as a text with no children.
class SpokenGroupAccessible : public QAccessibleWidget {
public:
  explicit SpokenGroupAccessible(QWidget* group) : QAccessibleWidget(group, QAccessible::StaticText) {}

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  // The factory answers only for this class name and returns null otherwise, so other widgets keep
  // Qt's usual interfaces.
  if (className == QLatin1String("pondrel::SpokenGroup") && object && object->isWidgetType())
    return new SpokenGroupAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

SpokenGroup::SpokenGroup(QWidget* parent) : QWidget(parent) {
  // The function-local static runs the install once per process, however many groups are made.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
}

}  // namespace pondrel
