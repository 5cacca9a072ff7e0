#include "core/ics/ContentLines.h"

#include <algorithm>
#include <cstring>

namespace pondrel::ics {

namespace {

bool isAsciiBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

void Arena::reserve(std::size_t extra) {
  std::size_t lineLength = used_ - lineStart_;
  if (block_ && used_ + extra <= capacity_)
    return;
  std::size_t size = std::max(kBlockSize, 2 * (lineLength + extra));
  auto block = std::make_unique<char[]>(size);
  if (lineLength > 0)
    std::memcpy(block.get(), block_ + lineStart_, lineLength);
  block_ = block.get();
  blocks_.push_back(std::move(block));
  capacity_ = size;
  used_ = lineLength;
  lineStart_ = 0;
}

void Arena::begin(std::string_view first) {
  lineStart_ = used_;
  append(first);
}

void Arena::append(std::string_view more) {
  reserve(more.size());
  if (!more.empty())
    std::memcpy(block_ + used_, more.data(), more.size());
  used_ += more.size();
}

void Arena::clear() {
  if (blocks_.size() > 1)
    blocks_.erase(blocks_.begin(), blocks_.end() - 1);
  used_ = 0;
  lineStart_ = 0;
}

std::string_view Arena::finish() {
  if (!block_)
    return {};
  std::string_view line(block_ + lineStart_, used_ - lineStart_);
  lineStart_ = used_;
  return line;
}

LineReader::LineReader(std::string_view text, Arena& arena) : text_(text), arena_(arena) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF")
    text_.remove_prefix(3);
}

bool LineReader::nextPhysical(std::string_view& line) {
  // Every CR and LF ends a line; the empty lines this makes of CR LF are dropped anyway.
  const char* data = text_.data();
  std::size_t size = text_.size();
  while (pos_ < size) {
    const char* start = data + pos_;
    std::size_t rest = size - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', rest));
    std::size_t length = lf ? static_cast<std::size_t>(lf - start) : rest;
    if (const auto* cr = static_cast<const char*>(std::memchr(start, '\r', length)))
      length = static_cast<std::size_t>(cr - start);
    pos_ += length + 1;
    if (length > 0) {
      line = std::string_view(start, length);
      return true;
    }
  }
  return false;
}

bool LineReader::next(std::string_view& line) {
  if (hasPending_) {
    line = pending_;
    hasPending_ = false;
  } else if (!nextPhysical(line)) {
    return false;
  }
  bool joined = false;
  std::string_view following;
  while (nextPhysical(following)) {
    if (!isAsciiBlank(following.front())) {
      pending_ = following;
      hasPending_ = true;
      break;
    }
    if (!joined) {
      arena_.begin(line);
      joined = true;
    }
    arena_.append(following.substr(1));
  }
  if (joined)
    line = arena_.finish();
  return true;
}

std::vector<std::string> unfold(std::string_view text) {
  Arena arena;
  LineReader reader(text, arena);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line))
    lines.emplace_back(line);
  return lines;
}

}  // namespace pondrel::ics
