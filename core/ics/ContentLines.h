#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The first layer of the reader: the content lines of a text with folds joined, as views,
/// without a heap allocation per line. Only folded lines are copied, into an arena that lives
/// as long as the read.
namespace pondrel::ics {

/// Stable storage for joined lines and made-up texts; views into it stay valid until the
/// arena is destroyed.
class Arena {
public:
  /// Starts a text made of `first`; `append` adds to it, `finish` hands it out.
  void begin(std::string_view first);
  void append(std::string_view more);
  std::string_view finish();
  /// Drops every text handed out so far, keeping the latest block for what comes next.
  void clear();

private:
  void reserve(std::size_t extra);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t lineStart_ = 0;
};

/// Unfolded content lines of a text, one at a time.
class LineReader {
public:
  LineReader(std::string_view text, Arena& arena);
  bool next(std::string_view& line);

private:
  bool nextPhysical(std::string_view& line);
  std::string_view text_;
  std::size_t pos_ = 0;
  Arena& arena_;
  std::string_view pending_;
  bool hasPending_ = false;
};

/// Content lines with folds joined: BOM dropped, any line end accepted, empty lines dropped.
std::vector<std::string> unfold(std::string_view text);

}  // namespace pondrel::ics
