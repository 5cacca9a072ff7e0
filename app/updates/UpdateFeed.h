#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// One release the update feed offers.
struct UpdateRelease {
  /// Dotted numbers, "1.4.2".
  std::string version;
  /// Where the release can be downloaded, as absolute text; the updater only reports it.
  std::optional<std::string> file;
  bool operator==(const UpdateRelease&) const = default;
};

/// The update feed: a JSON document {"releases": [{"version": "1.4.2", "file": "https://…"}]}.
namespace UpdateFeed {

/// The releases with a readable version ("file" dropped when it is not an absolute link);
/// none when the text is not such a document.
std::optional<std::vector<UpdateRelease>> parse(std::string_view text);

/// Compares dotted versions by their numbers, a missing number counting as 0 ("1.2" equals
/// "1.2.0"); none when either is not 1 to 8 numbers of 1 to 9 digits separated by dots.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

/// The newest release newer than `current` (the first of equal ones); none when there is none.
std::optional<UpdateRelease> newestAfter(const std::vector<UpdateRelease>& releases, std::string_view current);

}  // namespace UpdateFeed

}  // namespace pondrel
