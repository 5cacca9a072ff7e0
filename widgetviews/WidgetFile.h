#pragma once

#include "core/companion/WidgetSnapshot.h"
#include "platform/files/SaveOutcome.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

/// "widget.json", the one file the application and the desktop widget share: the
/// application writes it, the widget reads it. It lives in the group folder inside Pondrel's
/// data folder, whose name both programs take from the same build setting
/// (PONDREL_WIDGET_GROUP); a build without one has no widget file at all.
namespace pondrel::WidgetFile {

/// The widget kind: the widget program names itself so, and reload requests name it.
inline constexpr std::string_view kind = "NextMeeting";
inline constexpr std::string_view fileName = "widget.json";
/// Larger content is not a snapshot of at most eight meetings.
inline constexpr std::size_t maxBytes = 1 << 20;

/// The group folder's name of this build; empty when the build has none.
std::string_view groupName();

/// "widget.json" in the group folder `group` of `dataFolder`; none for an empty group name
/// or one that is not a single plain folder name.
std::optional<std::filesystem::path> location(const std::filesystem::path& dataFolder, std::string_view group);

/// The file of this build: the group folder inside `DataFolder::location()`, or none.
std::optional<std::filesystem::path> url();

/// Writes the snapshot atomically, making the group folder private (0700) when it is
/// missing; the file is the owner's only, like every state file, since the widget runs as
/// the same user and meeting titles stay private. Succeeds when the file now holds it; fails
/// without a location or with the cause of the step that failed, and the old content stays.
SaveOutcome write(const WidgetSnapshot& snapshot, const std::optional<std::filesystem::path>& file);
inline SaveOutcome write(const WidgetSnapshot& snapshot) { return write(snapshot, url()); }

/// The snapshot in the file; none without a location, without a readable regular file, or
/// for content that is not a snapshot.
std::optional<WidgetSnapshot> read(const std::optional<std::filesystem::path>& file);
inline std::optional<WidgetSnapshot> read() { return read(url()); }

}  // namespace pondrel::WidgetFile
