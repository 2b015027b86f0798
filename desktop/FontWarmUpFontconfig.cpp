// Fontconfig keeps one configuration per process and sets it atomically: a caption drawn while
// this thread still loads loads its own copy (one is dropped), so nothing is ever half-read.

#include <fontconfig/fontconfig.h>

#include <system_error>

#include "desktop/FontWarmUp.h"

namespace vantrel {

FontWarmUp::FontWarmUp() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first caption loads it, as without this.
    }
}

FontWarmUp::~FontWarmUp() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace vantrel
