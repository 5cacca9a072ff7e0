#pragma once

#include "app/automation/AutomationHost.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace pondrel {

/// The one way from the automation entry points to the running coordinator: empty while the
/// application is launching, filled once right after the coordinator has started, never
/// cleared. Main thread.
class ShortcutsBridge final {
public:
  /// The Shortcuts actions look this often ...
  static constexpr std::chrono::milliseconds checkInterval{100};
  /// ... and this many times in all before they give up.
  static constexpr int maxChecks = 50;

  AutomationHost* host() const { return host_; }
  void setHost(AutomationHost* host) { host_ = host; }

private:
  AutomationHost* host_ = nullptr;
};

/// Waits for `look` to give a host without blocking the main thread: at once, then after
/// each pause of `interval`, at most `maxChecks` looks in all; the pause after the last look
/// ends the wait with none. `done` is called exactly once, on the main thread, unless
/// `context` goes away first.
void whenHostReady(QObject* context, std::function<AutomationHost*()> look, std::function<void(AutomationHost*)> done,
                   std::chrono::milliseconds interval = ShortcutsBridge::checkInterval,
                   int maxChecks = ShortcutsBridge::maxChecks);

}  // namespace pondrel
