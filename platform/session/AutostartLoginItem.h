#pragma once

#include "platform/session/LoginItem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

/// Open at login as an XDG autostart entry: "com.pondrel.Pondrel.desktop" in
/// $XDG_CONFIG_HOME/autostart (by default ~/.config/autostart), starting the given program.
/// The entry counts as enabled while it exists and neither hides itself nor is switched off
/// by a desktop's own autostart key, so an entry the user disabled in the desktop's settings
/// reads as off.
class AutostartLoginItem : public LoginItem {
public:
  AutostartLoginItem(std::filesystem::path entryFile, std::filesystem::path program);
  /// The user's entry, starting the running program.
  static AutostartLoginItem forCurrentUser();
  /// The entry's path for a given $XDG_CONFIG_HOME value and home folder.
  static std::filesystem::path entryPath(std::string_view xdgConfigHome, const std::filesystem::path& home);

  bool isEnabled() const override;
  bool enable() override;
  bool disable() override;

  /// The desktop entry's text; none for a program path that cannot be written in one (a
  /// line break, say).
  static std::optional<std::string> entryText(const std::filesystem::path& program);

private:
  std::filesystem::path entryFile_;
  std::filesystem::path program_;
};

}  // namespace pondrel
