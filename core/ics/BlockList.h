#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pondrel::ics {

/// A list that grows in blocks and never moves what it holds, so a large feed costs neither
/// copies on growth nor an allocation per item.
template <typename T>
class BlockList {
public:
  void push_back(T value) {
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
    }
    blocks_.back().push_back(std::move(value));
    ++size_;
  }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  std::size_t size() const { return size_; }

private:
  static constexpr std::size_t kBlock = 256;
  std::vector<std::vector<T>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace pondrel::ics
