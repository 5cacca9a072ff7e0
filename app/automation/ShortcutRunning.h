#pragma once

#include "core/base/Url.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"

#include <optional>
#include <string>

namespace pondrel {

/// Runs one of the user's shortcuts with a JSON description of the moment (`ShortcutRunner`).
/// A blank or absent name runs nothing; runs happen in the background and never fail visibly.
class ShortcutRunning {
public:
  enum class Moment { takeover, join };

  virtual ~ShortcutRunning() = default;
  virtual void run(const std::optional<std::string>& name, Moment moment, const MeetingEvent& event) = 0;
  virtual void run(const std::optional<std::string>& name, const AttentionAlert& alert) = 0;
  /// A join of a link that no known meeting carries: the input names only the link.
  virtual void runForLink(const std::optional<std::string>& name, const Url& link) = 0;
};

}  // namespace pondrel
