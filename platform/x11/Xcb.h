#pragma once

#include <cstdlib>
#include <memory>

namespace pondrel {

struct XcbFree {
  void operator()(void* pointer) const { std::free(pointer); }
};

/// A reply or error of XCB, which the caller owns and must release with free().
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

}  // namespace pondrel
