#pragma once

#include "app/calendar/ICSSubscription.h"
#include "platform/files/SaveOutcome.h"

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// The changes to the list of calendar links that the keyring has not kept yet, in a private
/// file of the data folder, so that a link the user typed outlives a keyring that is locked,
/// asks for a password nobody gives or is not there at all, and a restart meanwhile. The file
/// exists only while there are such changes: feed addresses can carry private tokens, and
/// their place is the keyring. Written whole and atomically, 0600 in a 0700 folder, as
/// {"added": [links in the order added], "removed": [ids]}.
namespace pondrel::UnsavedSubscriptionStore {

inline constexpr std::string_view kFileName = "subscriptions-unsaved.json";
/// Anything larger is no file this program wrote.
inline constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;

struct Changes {
  /// Links added since the keyring last kept the list, in the order they were added.
  std::vector<ICSSubscription> added;
  /// Ids of links removed since then.
  std::set<std::string> removed;

  bool empty() const { return added.empty() && removed.empty(); }
  bool operator==(const Changes&) const = default;
};

/// The kept changes; none when there is no file. A file that does not read whole gives what
/// does read and is moved aside to a name of its own (the file's name and ".unreadable"), so
/// that the next save cannot replace what could not be read; the move is logged.
Changes load(const std::filesystem::path& file);

/// Writes `changes` into `file`, making its folder private first, or removes the file when
/// there are none. False when the file could not be written or removed.
SaveOutcome save(const std::filesystem::path& file, const Changes& changes);

}  // namespace pondrel::UnsavedSubscriptionStore
