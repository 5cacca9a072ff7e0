#pragma once

#include "core/base/Url.h"

#include <optional>
#include <string>

namespace pondrel {

/// What the running-late action hands out: the apology to copy, and a mail draft to the
/// organiser when a usable address is known.
struct RunningLateDraft {
  std::string message;
  std::optional<Url> mailtoURL;
  bool operator==(const RunningLateDraft&) const = default;
};

}  // namespace pondrel
