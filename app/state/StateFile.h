#pragma once

#include "core/base/Json.h"
#include "platform/files/SaveOutcome.h"

#include <filesystem>
#include <optional>

/// The application's small state files ("alerts.json", "waiting.json"): compact JSON, written
/// whole and atomically, readable by the owner only, in a folder only the owner can enter.
/// A save answers whether it worked and why not; a missing or unreadable file reads as nothing.
namespace pondrel::StateFile {

/// The most a state file may hold; anything larger reads as unreadable.
inline constexpr std::size_t maxBytes = 8 * 1024 * 1024;

/// Creates the folder 0700 when missing, writes `value` atomically into a 0600 file, and
/// narrows an older file's permissions to 0600 even when the write fails. On failure the
/// file keeps its old content.
SaveOutcome save(const std::filesystem::path& file, const Json& value);

/// The file's JSON; none when it is missing, not a regular file, too large or not JSON.
std::optional<Json> load(const std::filesystem::path& file);

}  // namespace pondrel::StateFile
