#pragma once

#include "core/base/Result.h"
#include "platform/files/SaveOutcome.h"

#include <filesystem>
#include <string>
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

/// Why a folder is not there: the folder the system refused (the one asked for, or a missing
/// parent it could not make) and the error number of the call that failed.
struct FolderError {
  std::filesystem::path folder;
  int code = 0;

  bool operator==(const FolderError&) const = default;

  /// The folder and the system's words for the cause ("/home/me/.local/share/Pondrel:
  /// Permission denied"), as a save's reason gives them.
  std::string describe() const;
};

/// Creates `folder` and any missing parents with permissions 0700 (created, never widened
/// afterwards by a chmod); when `folder` itself already exists as a directory of this user,
/// access by group and others is taken away. Answers whether `folder` is a directory now, and
/// if not, why: something that is no directory in its place gives "Not a directory".
Result<Done, FolderError> makePrivate(const std::filesystem::path& folder);

/// Makes the folder of `file` as `makePrivate` does, before a save of `file`. A folder that
/// cannot be made fails the save with the folder's own cause, which the write into the missing
/// folder would only give as "No such file or directory".
SaveOutcome makeFolderFor(const std::filesystem::path& file);

}  // namespace pondrel::DataFolder
