#include "platform/x11/SystemTrayWatch.h"

#include "platform/x11/Xcb.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <memory>
#include <string>

namespace pondrel {

namespace {

xcb_screen_t* screenNumber(xcb_connection_t* c, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens))
    if (i == number)
      return screens.data;
  return nullptr;
}

}  // namespace

struct SystemTrayWatch::Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t selection = XCB_ATOM_NONE;
  xcb_atom_t manager = XCB_ATOM_NONE;
  xcb_window_t owner = XCB_WINDOW_NONE;
  std::unique_ptr<QSocketNotifier> notifier;

  ~Connection() {
    notifier.reset();
    if (c)
      xcb_disconnect(c);
  }
};

SystemTrayWatch::SystemTrayWatch(QObject* parent) : QObject(parent), x_(std::make_unique<Connection>()) {
  int number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &number);
  if (!c || xcb_connection_has_error(c)) {
    if (c)
      xcb_disconnect(c);
    return;
  }
  xcb_screen_t* screen = screenNumber(c, number);
  if (!screen) {
    xcb_disconnect(c);
    return;
  }
  x_->c = c;
  x_->root = screen->root;
  x_->selection = internAtom(c, "_NET_SYSTEM_TRAY_S" + std::to_string(number));
  x_->manager = internAtom(c, "MANAGER");
  // A tray that takes the selection announces itself to the root window's structure
  // listeners; listening before asking for the owner leaves no gap for one to slip through.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, x_->root, XCB_CW_EVENT_MASK, &mask);
  findOwner();
  x_->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
  connect(x_->notifier.get(), &QSocketNotifier::activated, this, &SystemTrayWatch::readEvents);
  // Events that arrived with the answers above wait in the connection's queue, where the
  // socket no longer tells of them.
  QMetaObject::invokeMethod(this, &SystemTrayWatch::readEvents, Qt::QueuedConnection);
}

SystemTrayWatch::~SystemTrayWatch() = default;

bool SystemTrayWatch::isPresent() const { return x_->owner != XCB_WINDOW_NONE; }

void SystemTrayWatch::findOwner() {
  xcb_connection_t* c = x_->c;
  // A tray that ends while it is being looked at makes the watch fail; ask again then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, x_->selection), nullptr));
    x_->owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    if (x_->owner == XCB_WINDOW_NONE)
      return;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(c, x_->owner, XCB_CW_EVENT_MASK, &mask);
    XcbReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    if (!error)
      return;
  }
  x_->owner = XCB_WINDOW_NONE;
}

void SystemTrayWatch::readEvents() {
  if (!x_->c)
    return;
  const bool before = isPresent();
  while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(x_->c)}) {
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
      if (message->type == x_->manager && message->format == 32 && message->data.data32[1] == x_->selection)
        findOwner();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get());
      if (destroyed->window == x_->owner)
        findOwner();
      break;
    }
    default:
      break;
    }
  }
  if (isPresent() != before)
    emit changed();
}

}  // namespace pondrel
