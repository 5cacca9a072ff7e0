/*
 * Grabs key combinations on the root window over an XCB connection of its own and turns the
 * server's key events into `pressed` signals. The constructor opens the connection and a socket
 * notifier that runs readEvents whenever the socket is readable. `grab` registers each combination
 * under every mix of Caps Lock and Num Lock, keeps the raw grabs for later release, and maps each
 * key code with bare modifiers to the combination's index. readEvents drains the queue, filters
 * repeats through HeldKeys, and looks presses up in that map. Without a connection every method
 * returns early.
 */
#include "platform/x11/KeyGrabs.h"

#include "platform/x11/HeldKeys.h"
#include "platform/x11/Xcb.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <map>
#include <memory>
#include <set>

namespace pondrel {

namespace {

constexpr xcb_keysym_t XK_Num_Lock = 0xff7f;
// Only these four modifiers tell combinations apart. Both the requested modifiers and the event
// state are masked with it, so lock bits never reach the lookup: a state of Control|Lock|Mod2
// (0x4|0x2|0x10) becomes 0x4.
constexpr std::uint16_t kCombinationMask = KeyGrabs::shift | KeyGrabs::control | KeyGrabs::mod1 | KeyGrabs::mod4;

// The ordering, by key code and then by modifiers, lets a Grab serve as a std::map key.
struct Grab {
  xcb_keycode_t keycode;
  std::uint16_t modifiers;
  bool operator<(const Grab& other) const {
    return keycode != other.keycode ? keycode < other.keycode : modifiers < other.modifiers;
  }
};

}  // namespace

struct KeyGrabs::Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  xcb_key_symbols_t* symbols = nullptr;
  std::unique_ptr<QSocketNotifier> notifier;
  /// Every grab this object holds, lock variants included.
  std::vector<Grab> grabs;
  /// The combination each grabbed key and modifiers (without the locks) answers for.
  std::map<Grab, int> fires;
  // readEvents feeds it presses and releases; releaseAll clears it, since a key whose grab is gone
  // may never deliver its release here.
  HeldKeys held;

  // The notifier goes first, so it stops watching the socket before xcb_disconnect closes it.
  ~Connection() {
    notifier.reset();
    if (symbols)
      xcb_key_symbols_free(symbols);
    if (c)
      xcb_disconnect(c);
  }

  /// The modifier bit that Num Lock sets in the current mapping, 0 when it has none.
  std::uint16_t numLockMask() {
    // Collects every key code that types Num Lock, then scans the 8 modifier rows of
    // keycodes_per_modifier slots each. The bit of the first row holding one of those codes is the
    // answer: a code in row 4 gives 1 << 4 = 0x10.
    XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, XK_Num_Lock));
    if (!codes)
      return 0;
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!mapping)
      return 0;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
      for (int i = 0; i < perModifier; ++i)
        for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code)
          if (keys[modifier * perModifier + i] == *code)
            return static_cast<std::uint16_t>(1 << modifier);
    return 0;
  }
};

// x_ exists even when no server answers, so the methods test x_->c rather than x_.
KeyGrabs::KeyGrabs(QObject* parent) : QObject(parent), x_(std::make_unique<Connection>()) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (!c || xcb_connection_has_error(c)) {
    if (c)
      xcb_disconnect(c);
    return;
  }
  x_->c = c;
  x_->root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  x_->symbols = xcb_key_symbols_alloc(c);
  // The notifier exists only once the connection does, so readEvents is never wired up without a
  // server.
  x_->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
  connect(x_->notifier.get(), &QSocketNotifier::activated, this, &KeyGrabs::readEvents);
}

KeyGrabs::~KeyGrabs() { releaseAll(); }

bool KeyGrabs::isConnected() const { return x_->c != nullptr; }

void KeyGrabs::releaseAll() {
  if (!x_->c)
    return;
  // The recorded grabs include every lock variant, so each of them is ungrabbed. The flush sends
  // the requests now, since nothing waits for a reply.
  for (const Grab& grab : x_->grabs)
    xcb_ungrab_key(x_->c, grab.keycode, x_->root, grab.modifiers);
  x_->grabs.clear();
  x_->fires.clear();
  x_->held.clear();
  xcb_flush(x_->c);
}

std::vector<bool> KeyGrabs::grab(const std::vector<Combination>& combinations) {
  // Starting from nothing keeps every index in `fires` pointing into this call's list.
  releaseAll();
  std::vector<bool> taken(combinations.size(), false);
  if (!x_->c)
    return taken;
  std::uint16_t numLock = x_->numLockMask();
  // The set drops duplicates: when Num Lock has no modifier bit (numLock 0), only the masks 0 and
  // Lock are grabbed.
  std::set<std::uint16_t> locks = {0, XCB_MOD_MASK_LOCK, numLock,
                                   static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
  for (std::size_t index = 0; index < combinations.size(); ++index) {
    const Combination& combination = combinations[index];
    std::uint16_t modifiers = combination.modifiers & kCombinationMask;
    XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(x_->symbols, combination.keysym));
    if (!codes)
      continue;
    std::vector<Grab> mine;
    bool refused = false;
    for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL && !refused; ++code) {
      // A key and modifiers already taken by an earlier combination of this list stays with that
      // one. If every key is skipped, `mine` stays empty and the combination reports false.
      if (x_->fires.contains(Grab{*code, modifiers}))
        continue;
      for (std::uint16_t lock : locks) {
        Grab grab{*code, static_cast<std::uint16_t>(modifiers | lock)};
        // Checked, so a combination another client holds (BadAccess) is known at once.
        xcb_void_cookie_t cookie = xcb_grab_key_checked(x_->c, 1, x_->root, grab.modifiers, grab.keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // xcb_request_check waits for the server, so each grab costs a round trip. Any error
        // counts as a refusal.
        if (XcbReply<xcb_generic_error_t> error{xcb_request_check(x_->c, cookie)}) {
          refused = true;
          break;
        }
        mine.push_back(grab);
      }
    }
    if (refused) {
      // A combination that fired only in some lock states would puzzle; take none of it.
      for (const Grab& grab : mine)
        xcb_ungrab_key(x_->c, grab.keycode, x_->root, grab.modifiers);
      continue;
    }
    for (const Grab& grab : mine) {
      x_->grabs.push_back(grab);
      // The key is the bare modifiers, so all four lock variants lead to one entry.
      x_->fires[Grab{grab.keycode, modifiers}] = static_cast<int>(index);
    }
    taken[index] = !mine.empty();
  }
  xcb_flush(x_->c);
  return taken;
}

void KeyGrabs::readEvents() {
  if (!x_->c)
    return;
  // The notifier fires only when the socket is readable, so every event already queued must be
  // drained here or it waits until the next read.
  while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(x_->c)}) {
    // The high bit marks an event sent with SendEvent; masking it treats such events like the
    // server's own.
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS: {
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
      // press answers false for a repeat, so a held key signals once.
      if (!x_->held.press(press->detail, press->time))
        break;
      // The locks and any other bits of the state play no part in which combination it is.
      auto fire = x_->fires.find(Grab{press->detail, static_cast<std::uint16_t>(press->state & kCombinationMask)});
      if (fire != x_->fires.end())
        emit pressed(fire->second);
      break;
    }
    case XCB_KEY_RELEASE: {
      const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event.get());
      x_->held.release(release->detail, release->time);
      break;
    }
    case XCB_MAPPING_NOTIFY: {
      auto* notify = reinterpret_cast<xcb_mapping_notify_event_t*>(event.get());
      // Refreshing first means later keysym lookups in `grab` see the new mapping. A pointer
      // mapping change leaves keys alone, so it sends no signal.
      xcb_refresh_keyboard_mapping(x_->symbols, notify);
      if (notify->request != XCB_MAPPING_POINTER)
        emit mappingChanged();
      break;
    }
    default:
      break;
    }
  }
}

}  // namespace pondrel
