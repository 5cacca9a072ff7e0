#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class QScreen;

namespace pondrel {

/// The screens a takeover may cover and where the pointer is. The takeover asks at every
/// build and rebuilds when `changed` is emitted; tests give it a list of their own.
class ScreenSource : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

  /// The connected screens, the main one (the primary screen) first.
  virtual QList<QScreen*> screens() const = 0;
  /// The pointer, in the global coordinates of the screens' geometry.
  virtual QPoint pointer() const = 0;

signals:
  /// A screen came, went, or changed its place or size.
  void changed();
};

/// The system's screens, as Qt's windowing system reports them.
class SystemScreenSource : public ScreenSource {
  Q_OBJECT
public:
  explicit SystemScreenSource(QObject* parent = nullptr);

  QList<QScreen*> screens() const override;
  QPoint pointer() const override;

private:
  void watch(QScreen* screen);
};

}  // namespace pondrel
