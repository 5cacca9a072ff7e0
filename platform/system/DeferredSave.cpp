/*
 * The timer's timeout, the application's quit and an owner's flush all lead to saveNow; flush does
 * nothing unless a request waits or a failed save is owed.
 */
#include "platform/system/DeferredSave.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>

namespace pondrel {

DeferredSave::DeferredSave(std::function<void()> save, std::chrono::milliseconds gap)
    : save_(std::move(save)), gap_(gap) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &DeferredSave::flush);
  if (QCoreApplication* application = QCoreApplication::instance())
    connect(application, &QCoreApplication::aboutToQuit, this, &DeferredSave::flush);
}

void DeferredSave::request() {
  if (!QCoreApplication::instance() || QThread::currentThread() != thread()) {
    saveNow();
    return;
  }
  if (pending_)
    return;
  pending_ = true;
  // With a 200 ms gap and the last save 50 ms ago, the wait is 150 ms; with no save yet, or one
  // 300 ms ago, it is 0.
  const qint64 wait = sinceSave_.isValid() ? std::max<qint64>(0, gap_.count() - sinceSave_.elapsed()) : 0;
  timer_.start(std::chrono::milliseconds(wait));
}

void DeferredSave::flush() {
  if (!pending_ && !owed_)
    return;
  timer_.stop();
  saveNow();
}

void DeferredSave::holdUpdatesOf(QObject& object) { object.installEventFilter(this); }

bool DeferredSave::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::UpdateRequest)
    return true;
  return QObject::eventFilter(watched, event);
}

void DeferredSave::saveNow() {
  // Cleared before the save runs, so a saveFailed call from inside it sets owed_ again.
  pending_ = false;
  owed_ = false;
  sinceSave_.start();
  save_();
}

}  // namespace pondrel
