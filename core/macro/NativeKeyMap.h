#pragma once

// X11 keysyms (what Qt reports as a key event's native virtual key on Linux) to Windows
// virtual-key codes with the extended flag, so recorded keys name and store exactly as they
// would have been recorded on Windows.

#include <cstdint>
#include <optional>

#include "core/macro/KeyNameTable.h"

namespace vantrel {

std::optional<VirtualKey> MapX11Keysym(uint32_t keysym);

// An X key code (the Linux input code + 8) to the virtual key of the key at that place on a US
// keyboard, whatever layout is active: the mouse replays key positions, not characters.
std::optional<VirtualKey> MapX11KeyCode(uint32_t keycode);

}  // namespace vantrel
