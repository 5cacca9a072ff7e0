/*
 * Asks the server behind Qt's own xcb connection for its keymap bitmap and turns each set bit into
 * a key code. Off xcb, without a connection, or without a reply, the list is empty.
 */
#include "platform/x11/KeyboardState.h"

#include "platform/x11/Xcb.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace pondrel::KeyboardState {

std::vector<std::uint8_t> keysDown() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return {};
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c)
    return {};
  XcbReply<xcb_query_keymap_reply_t> reply(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
  if (!reply)
    return {};
  // One bit per key code, key code 8 × byte + bit.
  std::vector<std::uint8_t> down;
  // The 32 bytes cover key codes 0 to 255: bit 2 of byte 3 gives key code 26.
  for (int byte = 0; byte < 32; ++byte)
    for (int bit = 0; bit < 8; ++bit)
      if (reply->keys[byte] & (1u << bit))
        down.push_back(static_cast<std::uint8_t>(byte * 8 + bit));
  return down;
}

}  // namespace pondrel::KeyboardState
