#pragma once

#include <filesystem>
#include <string_view>

/// The application's own data folder, "$XDG_DATA_HOME/Pondrel" (by default
/// "~/.local/share/Pondrel"). It holds the agent inbox, the state files, imported sounds and
/// the local calendar folders. Agents' questions and the alert memory are private, so the
/// folders the application makes are 0700.
namespace pondrel::DataFolder {

/// The folder, worked out once from the environment.
const std::filesystem::path& location();

/// The folder for a given $XDG_DATA_HOME value and home folder. A value that is empty or
/// not absolute is ignored, as the XDG base directory rules require.
std::filesystem::path resolve(std::string_view xdgDataHome, const std::filesystem::path& home);

/// "inbox" inside `location()`.
std::filesystem::path inbox();

/// Creates `folder` and any missing parents with permissions 0700 (created, never widened
/// afterwards by a chmod); when `folder` itself already exists as a directory of this user,
/// access by group and others is taken away. Answers whether `folder` is a directory now.
bool makePrivate(const std::filesystem::path& folder);

}  // namespace pondrel::DataFolder
