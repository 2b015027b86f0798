#pragma once

// X11 keysyms (what Qt reports as a key event's native virtual key on Linux) to Windows
// virtual-key codes with the extended flag, so recorded keys name and store exactly as they
// would have been recorded on Windows.

#include <cstdint>
#include <optional>

#include "macro/KeyNameTable.h"

namespace vantrel {

std::optional<VirtualKey> MapX11Keysym(uint32_t keysym);

}  // namespace vantrel
