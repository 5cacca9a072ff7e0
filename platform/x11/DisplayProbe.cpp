#include "platform/x11/DisplayProbe.h"

#include <xcb/xcb.h>

namespace pondrel::DisplayProbe {

bool canConnect() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool connected = connection && xcb_connection_has_error(connection) == 0;
  // A failed connection is an object too, and must be given back.
  if (connection)
    xcb_disconnect(connection);
  return connected;
}

}  // namespace pondrel::DisplayProbe
