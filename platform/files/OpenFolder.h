#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// A folder held open while its entries are listed, looked at and read through it, so that
/// a folder renamed or replaced in the meantime cannot redirect the work; closed when it goes.
class OpenFolder {
public:
  /// Whether the folder may be reached through a symbolic link in its own place. A folder
  /// whose files are deleted must be the application's own, never one a link leads to.
  enum class Link { follow, refuse };

  explicit OpenFolder(const std::filesystem::path& folder, Link link = Link::follow);
  /// The folder `name` inside `parent`.
  OpenFolder(const OpenFolder& parent, const std::string& name);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  /// For the *at() calls; -1 when the folder could not be opened.
  int fd() const { return fd_; }

  /// The names of the entries, "." and ".." left out, at most `limit` of them in the order
  /// the folder gives them; none when the folder cannot be listed.
  std::optional<std::vector<std::string>> names(std::size_t limit = SIZE_MAX) const;
  /// Hands each entry's name to `visit`, "." and ".." left out, in the order the folder gives
  /// them, until `visit` answers false; false when the folder cannot be listed.
  bool visitNames(const std::function<bool(std::string_view)>& visit) const;

private:
  int fd_;
};

}  // namespace pondrel
