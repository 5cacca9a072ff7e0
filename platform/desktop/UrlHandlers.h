#pragma once

#include <string>
#include <vector>

namespace pondrel {

/// The desktop's applications for links: which application opens a URL scheme, launching a
/// link with a chosen application or the default one. Applications are named by their
/// desktop-file id ("firefox.desktop").
class UrlHandlers {
public:
  /// An application that opens links of a scheme, with its names as its desktop file gives
  /// them (empty when absent).
  struct App {
    std::string id;
    /// "Name", in the user's language.
    std::string name;
    /// "X-GNOME-FullName", in the user's language.
    std::string fullName;
    bool operator==(const App&) const = default;
  };

  virtual ~UrlHandlers() = default;

  /// Whether some application is registered for links of this scheme.
  virtual bool hasHandlerForScheme(const std::string& scheme) = 0;
  /// Whether an application with this desktop-file id is installed.
  virtual bool isInstalled(const std::string& appID) = 0;
  /// Launches the application with the link; false when it could not be started.
  virtual bool openWith(const std::string& appID, const std::string& link) = 0;
  /// Opens the link with the default application of its scheme; false when there is none or
  /// it could not be started.
  virtual bool openWithDefault(const std::string& link) = 0;
  /// Every application registered for the scheme, in the desktop's order (default first).
  virtual std::vector<App> appsForScheme(const std::string& scheme) = 0;
};

}  // namespace pondrel
