#pragma once

#include "app/desktop/WorkspaceActions.h"
#include "platform/desktop/UrlHandlers.h"

#include <QDBusConnection>

#include <memory>
#include <optional>
#include <string>

namespace pondrel {

/// The coordinator's desktop actions on Linux: links go to their default application through
/// GIO (never through a shell), applications are brought forward through their
/// org.freedesktop.Application interface on the session bus, and the beep is the display's.
class DesktopWorkspace final : public WorkspaceActions {
public:
  DesktopWorkspace();
  DesktopWorkspace(std::unique_ptr<UrlHandlers> handlers, QDBusConnection bus);

  bool openURL(const Url& url) override;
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
