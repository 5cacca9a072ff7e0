/*
 * Sets and reads EWMH window-manager states through Qt's own xcb connection. `connection` returns
 * null off xcb, so every function checks it, and the window's native handle, before anything else.
 * For a window not yet visible, the functions write the properties directly; for a visible one,
 * they send client messages to the root window for the window manager to act on. The reading
 * functions fetch the properties in a blocking round trip and compare the values they get back.
 */
#include "platform/x11/WindowStates.h"

#include "platform/x11/Xcb.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>

namespace pondrel::WindowStates {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
// In a _NET_WM_STATE message, action 1 means add the state.
constexpr std::uint32_t kAddState = 1;
/// The request comes from an ordinary application, not a pager.
constexpr std::uint32_t kFromApplication = 1;

xcb_connection_t* connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Every message and property here uses the first screen's root.
xcb_window_t rootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Reads up to 1024 32-bit units as a list of atoms. A missing reply, a format other than 32, or a
// type other than ATOM gives false. The count is the value's length divided by the 4-byte atom
// size.
bool listsAtom(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t wanted) {
  XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
    return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int i = 0; i < count; ++i)
    if (atoms[i] == wanted)
      return true;
  return false;
}

// Builds a 32-bit client message about `window`. Slots 0 and 1 carry the caller's values, slot 3
// the application source.
void ask(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::uint32_t first, std::uint32_t second) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  message.data.data32[0] = first;
  message.data.data32[1] = second;
  message.data.data32[2] = 0;
  message.data.data32[3] = kFromApplication;
  // The message goes to the root window with the substructure masks, where the window manager
  // listens; propagation is off.
  xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

}  // namespace

void keepOnAllDesktops(QWindow* window) {
  xcb_connection_t* c = connection();
  if (!c || !window || !window->handle())
    return;
  auto id = static_cast<xcb_window_t>(window->winId());
  xcb_atom_t desktop = internAtom(c, "_NET_WM_DESKTOP");
  xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
  xcb_atom_t sticky = internAtom(c, "_NET_WM_STATE_STICKY");
  if (desktop == XCB_ATOM_NONE || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE)
    return;
  // A window not yet visible is taken as unmapped, so its properties can still be written.
  if (!window->isVisible()) {
    // The desktop value is replaced outright. Sticky is appended only when missing, so the state
    // list never names it twice.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    // Qt merges its own states into what the property already lists when it maps the window.
    if (!listsAtom(c, id, state, sticky))
      xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
  } else {
    // For _NET_WM_DESKTOP, the second slot holds the source. The second message adds the sticky
    // state.
    ask(c, id, desktop, kAllDesktops, kFromApplication);
    ask(c, id, state, kAddState, sticky);
  }
  xcb_flush(c);
}

void keepOnDesktopLayer(QWindow* window) {
  xcb_connection_t* c = connection();
  if (!c || !window || !window->handle())
    return;
  auto id = static_cast<xcb_window_t>(window->winId());
  xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
  if (state == XCB_ATOM_NONE)
    return;
  // Each state is handled on its own: a name the server cannot intern is skipped, and the others
  // still go ahead.
  for (const char* name : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    xcb_atom_t wanted = internAtom(c, name);
    if (wanted == XCB_ATOM_NONE)
      continue;
    if (!window->isVisible()) {
      if (!listsAtom(c, id, state, wanted))
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &wanted);
    } else {
      ask(c, id, state, kAddState, wanted);
    }
  }
  xcb_flush(c);
}

bool hasState(QWindow* window, const char* stateName) {
  xcb_connection_t* c = connection();
  if (!c || !window || !window->handle())
    return false;
  xcb_atom_t wanted = internAtom(c, stateName);
  xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
  if (wanted == XCB_ATOM_NONE || state == XCB_ATOM_NONE)
    return false;
  return listsAtom(c, static_cast<xcb_window_t>(window->winId()), state, wanted);
}

bool isOnAllDesktops(QWindow* window) {
  xcb_connection_t* c = connection();
  if (!c || !window || !window->handle())
    return false;
  xcb_atom_t desktop = internAtom(c, "_NET_WM_DESKTOP");
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), desktop, XCB_ATOM_CARDINAL, 0, 1),
      nullptr));
  // One 32-bit unit is read. The length check ensures 4 bytes exist before the dereference. Either
  // the desktop value or the sticky state is enough.
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
      *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == kAllDesktops)
    return true;
  return hasState(window, "_NET_WM_STATE_STICKY");
}

void markExcludedFromCapture(QWindow* window, bool excluded) {
  if (!window)
    return;
  // The Qt property is set before the connection check, so it holds on every platform.
  window->setProperty(kExcludedFromCaptureProperty, excluded);
  xcb_connection_t* c = connection();
  if (!c || !window->handle())
    return;
  xcb_atom_t mark = internAtom(c, kExcludedFromCaptureAtom);
  if (mark == XCB_ATOM_NONE)
    return;
  auto id = static_cast<xcb_window_t>(window->winId());
  const std::uint32_t on = 1;
  // Clearing deletes the property instead of writing 0; hasCaptureExclusion reads a missing
  // property as false.
  if (excluded)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, mark, XCB_ATOM_CARDINAL, 32, 1, &on);
  else
    xcb_delete_property(c, id, mark);
  xcb_flush(c);
}

bool hasCaptureExclusion(QWindow* window) {
  xcb_connection_t* c = connection();
  if (!c || !window || !window->handle())
    return false;
  xcb_atom_t mark = internAtom(c, kExcludedFromCaptureAtom);
  if (mark == XCB_ATOM_NONE)
    return false;
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), mark, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  // Only the exact value 1 counts as excluded.
  return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
         *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == 1;
}

}  // namespace pondrel::WindowStates
