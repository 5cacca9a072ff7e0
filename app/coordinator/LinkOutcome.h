#pragma once

namespace pondrel {

/// What the coordinator answers for one "pondrel" link (`AppCoordinator::LinkOutcome`).
enum class LinkOutcome {
  /// The link was carried out.
  done,
  /// The setting that lets links act is off.
  linksOff,
  /// Unreadable, not meant for the application, or not allowed.
  ignored,
};

}  // namespace pondrel
