#pragma once

#include "core/base/Date.h"
#include "core/base/Url.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <vector>

namespace pondrel {

/// What the automation entry points (the Shortcuts actions and the script commands) use of
/// the running coordinator; the program binds it to the coordinator once that has started.
/// Main thread.
class AutomationHost {
public:
  /// What carrying out a link did.
  enum class Outcome { done, linksOff, ignored };

  virtual ~AutomationHost() = default;

  /// Carries out a "pondrel" link as if the desktop had opened it.
  virtual Outcome runLink(const Url& link) = 0;
  /// The pause end while it lies ahead.
  virtual std::optional<Date> pausedUntil() const = 0;
  /// Whether links, Shortcuts and scripts may act ("linksEnabled").
  virtual bool linksEnabled() const = 0;
  /// The upcoming meetings of the last refresh.
  virtual std::vector<MeetingEvent> upcoming() const = 0;
  /// The coordinator's clock.
  virtual Date now() const = 0;
};

}  // namespace pondrel
