#pragma once

#include <QObject>

#include <memory>

namespace pondrel {

/// Whether a system tray of the XEmbed kind runs on the X display (a client owns the
/// selection _NET_SYSTEM_TRAY_Sn of the default screen), followed as trays start and end: a
/// tray that starts says so to the root window, and the end of one is the end of its window.
/// It talks to the X server over a connection of its own; without an X display there is never
/// a tray. Main thread only.
class SystemTrayWatch : public QObject {
  Q_OBJECT

public:
  explicit SystemTrayWatch(QObject* parent = nullptr);
  ~SystemTrayWatch() override;

  bool isPresent() const;

signals:
  /// After a tray appeared or went away.
  void changed();

private:
  void readEvents();
  /// Asks the server for the tray's owner again and follows the end of its window.
  void findOwner();

  struct Connection;
  std::unique_ptr<Connection> x_;
};

}  // namespace pondrel
