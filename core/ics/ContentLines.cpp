#include "core/ics/ContentLines.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pondrel::ics {

namespace {

bool isAsciiBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::size_t kBlockSize = 64 * 1024;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

/// The length of the text before its first CR or LF, or its whole length.
std::size_t lineEnd(const char* start, std::size_t size) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
    auto mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
    if (mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (i < size && !isLineEnd(start[i]))
    ++i;
  return i;
}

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
  // Every CR and LF ends a line; the empty lines this makes of CR LF are dropped anyway, so
  // a CR LF pair is stepped over at once. One pass finds whichever comes first: a feed is
  // mostly short lines, where a separate search for each of the two cost a third of a read.
  const char* data = text_.data();
  std::size_t size = text_.size();
  while (pos_ < size) {
    const char* start = data + pos_;
    std::size_t length = lineEnd(start, size - pos_);
    pos_ += length + 1;
    if (pos_ < size && start[length] == '\r' && data[pos_] == '\n')
      ++pos_;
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
