#pragma once

namespace vantrel {

// Hands memory the program has freed back to the system, so that a window closed to the tray
// stops counting against the desktop. The allocator otherwise keeps it for reuse.
void ReturnFreedMemory();

}  // namespace vantrel
