#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pondrel {

/// A folder held open while its entries are listed, looked at and read through it, so that
/// a folder renamed or replaced in the meantime cannot redirect the work; closed when it goes.
/// The folder itself may be reached through a symbolic link.
class OpenFolder {
public:
  explicit OpenFolder(const std::filesystem::path& folder);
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

private:
  int fd_;
};

}  // namespace pondrel
