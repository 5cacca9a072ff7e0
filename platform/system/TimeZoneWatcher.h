#pragma once

#include <QObject>

#include <filesystem>
#include <string>

class QSocketNotifier;

namespace pondrel {

/// Tells when the system's time zone may have changed, by watching the folder that holds
/// the zone link ("/etc/localtime") with inotify and reacting to any change of that one
/// entry. Tools replace the link rather than edit it, so the folder is watched, not the
/// link. Changes that arrive together are reported once. Main thread only.
class TimeZoneWatcher : public QObject {
  Q_OBJECT

public:
  /// How long after the first change the report waits for the rest of a replacement.
  static constexpr int settleMilliseconds = 100;

  explicit TimeZoneWatcher(std::filesystem::path zoneLink = "/etc/localtime", QObject* parent = nullptr);
  ~TimeZoneWatcher() override;

  /// False (and nothing is reported) when the folder cannot be watched.
  bool start();
  bool isWatching() const { return fd_ >= 0; }

signals:
  void timeZoneChanged();

private:
  void readEvents();

  std::filesystem::path folder_;
  std::string name_;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  bool reportPending_ = false;
};

}  // namespace pondrel
