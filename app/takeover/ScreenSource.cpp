/*
 * Reports the system's screens with the primary one moved to the front, and reads the pointer from
 * QCursor. The constructor funnels screen arrivals, removals, primary changes and each screen's
 * geometry changes into the single `changed` signal.
 */
#include "app/takeover/ScreenSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace pondrel {

SystemScreenSource::SystemScreenSource(QObject* parent) : ScreenSource(parent) {
  // A screen added later gets its own geometry watch before listeners rebuild.
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    watch(screen);
    emit changed();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenSource::changed);
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenSource::changed);
  for (QScreen* screen : QGuiApplication::screens())
    watch(screen);
}

void SystemScreenSource::watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, &ScreenSource::changed);
}

QList<QScreen*> SystemScreenSource::screens() const {
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary && screens.removeOne(primary))
    screens.prepend(primary);
  return screens;
}

QPoint SystemScreenSource::pointer() const { return QCursor::pos(); }

}  // namespace pondrel
