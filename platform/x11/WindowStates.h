#pragma once

class QWindow;

/// Window-manager states that Qt has no words for, asked for through the EWMH properties of
/// an X11 window. Under any platform but xcb, and for a window without a native handle,
/// nothing happens.
namespace pondrel::WindowStates {

/// Shows the window on every virtual desktop: `_NET_WM_DESKTOP` 0xFFFFFFFF and the
/// `_NET_WM_STATE_STICKY` state. Before the window is mapped the properties are written on
/// it; once it is mapped the window manager is asked with client messages.
void keepOnAllDesktops(QWindow* window);

/// Keeps the window on the desktop layer: below other windows and without an entry in the
/// taskbar or the pager (`_NET_WM_STATE_BELOW`, `_NET_WM_STATE_SKIP_TASKBAR`,
/// `_NET_WM_STATE_SKIP_PAGER`). Before the window is mapped the states are written on it;
/// once it is mapped the window manager is asked with client messages.
void keepOnDesktopLayer(QWindow* window);

/// Whether `window` is on X11 and lists `stateName` (such as "_NET_WM_STATE_ABOVE") in its
/// `_NET_WM_STATE` property; false elsewhere.
bool hasState(QWindow* window, const char* stateName);

/// Whether `window` is on X11 and on every desktop: `_NET_WM_DESKTOP` 0xFFFFFFFF, or the
/// sticky state, whichever the window manager keeps; false elsewhere.
bool isOnAllDesktops(QWindow* window);

/// The name of the mark, as a dynamic property of the QWindow and as an X11 property.
inline constexpr const char* kExcludedFromCaptureProperty = "excludedFromCapture";
inline constexpr const char* kExcludedFromCaptureAtom = "_PONDREL_EXCLUDE_FROM_CAPTURE";

/// Marks `window` as asking to be left out of screen sharing and recording, or clears the
/// mark: the QWindow property "excludedFromCapture" on every platform, and on X11 the
/// CARDINAL property `_PONDREL_EXCLUDE_FROM_CAPTURE` 1 on its native window. No capture
/// program on Linux reads either; the mark is there for one that will.
void markExcludedFromCapture(QWindow* window, bool excluded);

/// Whether `window` is on X11 and carries `_PONDREL_EXCLUDE_FROM_CAPTURE` 1; false elsewhere.
bool hasCaptureExclusion(QWindow* window);

}  // namespace pondrel::WindowStates
