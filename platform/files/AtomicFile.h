#pragma once

#include "platform/files/SaveOutcome.h"

#include <filesystem>
#include <string_view>

/// Whole-file writes that a reader sees either before or after, never half done, and that
/// only the owner can read: the bytes go to a temporary file created 0600 in the same folder,
/// reach the disk (fsync), and then replace the target by rename.
namespace pondrel::AtomicFile {

/// Writes `bytes` as the new content of `file`; answers whether it succeeded, and if not, the
/// cause of the step that failed. The folder must exist. On failure the old content (or no
/// file) stays and no temporary file is left.
SaveOutcome write(const std::filesystem::path& file, std::string_view bytes);

/// Takes access by group and others away from an existing regular file (never following a
/// symbolic link); answers whether the file is now 0600 or narrower.
bool restrictToOwner(const std::filesystem::path& file);

}  // namespace pondrel::AtomicFile
