#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

namespace pondrel {

class ApplicationAdaptor;

/// Keeps Pondrel to one running instance per session: the first start owns the session-bus
/// name com.pondrel.Pondrel and answers org.freedesktop.Application at /com/pondrel/Pondrel;
/// a later start hands its links (or, without links, a reopen) to it and ends. The other
/// D-Bus interfaces of the application are exported on `object()`. Main thread.
class SingleInstance final {
public:
  static constexpr const char* kServiceName = "com.pondrel.Pondrel";
  static constexpr const char* kObjectPath = "/com/pondrel/Pondrel";
  static constexpr const char* kInterface = "org.freedesktop.Application";
  static constexpr std::chrono::milliseconds kHandOverTimeout{10000};

  enum class Claim {
    /// This is the running instance now.
    owned,
    /// Another process owns the name: hand over and end.
    runningElsewhere,
    /// No session bus (or it refused): run alone.
    noBus,
  };

  explicit SingleInstance(QDBusConnection bus);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  /// Exports the interface, then asks for the name without queueing, so a caller that sees
  /// the name finds the interface already there. Once only.
  Claim claim();

  /// From a later start: Open with `links`, or Activate when there are none. False when the
  /// running instance did not answer in time. Keeps the event loop going while it waits.
  bool handOver(const QStringList& links) { return handOver(bus_, links); }
  /// The same through `bus`, which needs no instance of this start's own. Never starts a
  /// Pondrel through the bus's activation: a caller that finds the name gone runs itself.
  static bool handOver(const QDBusConnection& bus, const QStringList& links);
  /// Whether a running instance owns the name on `bus`.
  static bool isRunningOn(const QDBusConnection& bus);

  /// Called on the main thread with what the running instance was asked.
  std::function<void()> onActivate;
  std::function<void(const QStringList& links)> onOpen;
  std::function<void()> onQuit;

  /// The exported object, for further adaptors.
  QObject& object() { return object_; }
  QDBusConnection bus() const { return bus_; }

private:
  QDBusConnection bus_;
  QObject object_;
  ApplicationAdaptor* adaptor_;
  bool exported_ = false;
  bool ownsName_ = false;
};

}  // namespace pondrel
