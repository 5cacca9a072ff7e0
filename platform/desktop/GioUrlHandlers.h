#pragma once

#include "platform/desktop/UrlHandlers.h"

namespace pondrel {

/// The desktop's link handlers through GIO: desktop files in the XDG data folders and the
/// defaults of mimeapps.list, with "x-scheme-handler/SCHEME" as the content type of a scheme.
/// Launching never waits for the launched application.
class GioUrlHandlers final : public UrlHandlers {
public:
  /// A desktop-file id that can only name a file in an applications folder: "NAME.desktop"
  /// without "/" and not hidden.
  static bool isDesktopFileID(const std::string& appID);

  bool hasHandlerForScheme(const std::string& scheme) override;
  bool isInstalled(const std::string& appID) override;
  bool openWith(const std::string& appID, const std::string& link) override;
  bool openWithDefault(const std::string& link) override;
  std::vector<App> appsForScheme(const std::string& scheme) override;
};

}  // namespace pondrel
