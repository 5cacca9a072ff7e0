#pragma once

#include "app/automation/ShortcutRunning.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// Runs the user's own shortcuts at takeovers and joins. A shortcut is an executable regular
/// file in the folder "shortcuts" of Pondrel's configuration folder, named by the setting.
/// A run writes a small JSON description of the moment to a new private file
/// "pondrel-shortcut-<UUID>.json" in the user's runtime folder, executes the shortcut
/// directly (no shell) with that path as its only argument and its output sent to the null
/// device, does not wait for it and sets no time limit, and deletes the file when it ends.
/// Failures are never shown: each is one line in the log. Main thread.
class ShortcutRunner final : public ShortcutRunning {
public:
  /// Where one log line goes.
  using Log = std::function<void(const std::string& line)>;

  /// `folder` holds the shortcuts, input files go to `inputFolder`.
  ShortcutRunner(std::filesystem::path folder, std::filesystem::path inputFolder, Log log);
  ~ShortcutRunner() override;

  ShortcutRunner(const ShortcutRunner&) = delete;
  ShortcutRunner& operator=(const ShortcutRunner&) = delete;

  /// "$XDG_CONFIG_HOME/Pondrel/shortcuts" (by default "~/.config/Pondrel/shortcuts").
  static std::filesystem::path standardFolder();
  /// "$XDG_RUNTIME_DIR", or the temporary folder when the session names none.
  static std::filesystem::path standardInputFolder();

  void run(const std::optional<std::string>& name, Moment moment, const MeetingEvent& event) override;
  void run(const std::optional<std::string>& name, const AttentionAlert& alert) override;
  void runForLink(const std::optional<std::string>& name, const Url& link) override;

  /// Runs the shortcut of that name with `input`, unless the name is absent or blank, names
  /// something outside the folder (".", ".." or a name with "/"), or names no executable
  /// regular file.
  void run(const std::optional<std::string>& name, const std::string& input);

  /// The names of the user's shortcuts, sorted by `names`; empty when the folder is missing.
  std::vector<std::string> list() const { return list(folder_); }
  /// The same for any folder. It reads the disk, which may be slow (a network home folder),
  /// so callers on the main thread run it in the background; it touches nothing but the
  /// folder and may run on any thread. At most `kMaxListed` entries of the folder are read.
  static std::vector<std::string> list(const std::filesystem::path& folder);
  static constexpr std::size_t kMaxListed = 1000;

  /// The input for a meeting at a moment.
  static std::string input(Moment moment, const MeetingEvent& event);
  /// The input for an attention alert (a finished quick timer too).
  static std::string input(const AttentionAlert& alert);
  /// The input for joining a link that no known meeting carries.
  static std::string input(const Url& joinedLink);

  /// Lines of a listing as names: each trimmed of blanks, empty ones and repeats dropped,
  /// sorted as a file manager sorts (numbers by value, case ignored).
  static std::vector<std::string> names(std::string_view listing);

  /// Whether a stored name may address a file of the folder at all.
  static bool isNameInsideFolder(std::string_view trimmedName);

private:
  std::filesystem::path folder_;
  std::filesystem::path inputFolder_;
  Log log_;
};

}  // namespace pondrel
