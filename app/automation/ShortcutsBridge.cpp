/*
 * Waits for the automation host by making one look at once, then starting a timer owned by
 * `context` that looks again each interval and finally calls done with the host or with null.
 */
#include "app/automation/ShortcutsBridge.h"

#include <QTimer>

namespace pondrel {

void whenHostReady(QObject* context, std::function<AutomationHost*()> look, std::function<void(AutomationHost*)> done,
                   std::chrono::milliseconds interval, int maxChecks) {
  if (AutomationHost* host = look()) {
    done(host);
    return;
  }
  auto* timer = new QTimer(context);
  timer->setInterval(interval);
  // One look has been made; the timer makes the others, and its last tick gives up.
  auto checks = std::make_shared<int>(1);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [timer, checks, maxChecks, look = std::move(look), done = std::move(done)] {
                     AutomationHost* host = nullptr;
                     // With maxChecks 3, the immediate look counts as 1 and the first two ticks
                     // make looks 2 and 3; the third tick skips looking and calls done with null.
                     if (*checks < maxChecks) {
                       ++*checks;
                       host = look();
                       if (!host)
                         return;
                     }
                     timer->stop();
                     timer->deleteLater();
                     done(host);
                   });
  timer->start();
}

}  // namespace pondrel
