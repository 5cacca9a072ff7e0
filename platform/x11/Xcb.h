#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace pondrel {

struct XcbFree {
  void operator()(void* pointer) const { std::free(pointer); }
};

/// A reply or error of XCB, which the caller owns and must release with free().
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

/// The atom of `name`, made if the server has none yet; XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t internAtom(xcb_connection_t* c, std::string_view name) {
  XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace pondrel
