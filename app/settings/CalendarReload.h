#pragma once

#include <QObject>

namespace pondrel {

/// The counter that tells every view of the calendar list to read the calendars again: each
/// `bump()` is one such request. Only its changes matter.
class CalendarReload final : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  qint64 counter() const { return counter_; }
  void bump() {
    ++counter_;
    emit changed(counter_);
  }

signals:
  void changed(qint64 counter);

private:
  qint64 counter_ = 0;
};

}  // namespace pondrel
