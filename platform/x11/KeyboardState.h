#pragma once

#include <cstdint>
#include <vector>

/// The keyboard as the X server holds it at this moment.
namespace pondrel::KeyboardState {

/// The X key codes of the keys held down now, asked of the server of Qt's xcb connection in
/// one round trip; none under any other platform or when the server does not answer.
std::vector<std::uint8_t> keysDown();

}  // namespace pondrel::KeyboardState
