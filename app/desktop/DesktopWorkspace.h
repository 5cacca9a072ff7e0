#pragma once

#include "app/desktop/WorkspaceActions.h"
#include "platform/desktop/UrlHandlers.h"

#include <QDBusConnection>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// The coordinator's desktop actions on Linux: links go to their default application through
/// GIO (never through a shell); a "maps:" link goes to the maps application where one is
/// registered and otherwise to a web map search for the same place; applications are brought forward through their
/// org.freedesktop.Application interface on the session bus, and the beep is the display's.
class DesktopWorkspace final : public WorkspaceActions {
public:
  DesktopWorkspace();
  DesktopWorkspace(std::unique_ptr<UrlHandlers> handlers, QDBusConnection bus);

  static constexpr std::string_view kMapsScheme = "maps";
  static constexpr std::string_view kWebMapSearch = "https://www.openstreetmap.org/search?query=";

  bool openURL(const Url& url) override;
  /// The web page that searches the map for a place: OpenStreetMap's search, the query
  /// percent-encoded (only unreserved characters stay as they are).
  static std::string webMapSearch(const std::string& query);
  /// Only an application that is running already is asked: the call never starts one.
  void activateApplication(const std::string& desktopID) override;
  void beep() override;

  /// The D-Bus name of an application's desktop id ("org.gnome.Terminal.desktop" gives
  /// "org.gnome.Terminal"); none when the id is not a valid bus name, as for ids without a
  /// reverse-domain name, which cannot be activated this way.
  static std::optional<std::string> busName(const std::string& desktopID);

private:
  std::unique_ptr<UrlHandlers> handlers_;
  QDBusConnection bus_;
};

}  // namespace pondrel
