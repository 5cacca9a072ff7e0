#pragma once

#include "core/base/Url.h"

#include <string>

namespace pondrel {

/// What the coordinator asks of the desktop beyond meeting links.
class WorkspaceActions {
public:
  virtual ~WorkspaceActions() = default;
  /// Opens a link with the default handler; false when nothing could open it.
  virtual bool openURL(const Url& url) = 0;
  /// Brings forward a running application named by its desktop id; nothing when none runs.
  virtual void activateApplication(const std::string& desktopID) = 0;
  virtual void beep() = 0;
};

}  // namespace pondrel
