#pragma once

#include <QObject>

namespace pondrel {

/// Lets a caller stop the network requests it handed this object to, once their answers no
/// longer matter: each one still running then ends at once as cancelled, and any started
/// later ends the same way without being sent (a calendar-service read says so as a
/// `network` failure with the text "Cancelled"). Main thread.
class RequestCancellation : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  bool isCancelled() const { return cancelled_; }
  /// Only the first call does anything.
  void cancel() {
    if (cancelled_)
      return;
    cancelled_ = true;
    emit cancelled();
  }

signals:
  void cancelled();

private:
  bool cancelled_ = false;
};

}  // namespace pondrel
