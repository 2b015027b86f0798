// Fontconfig loads its configuration once per process, safely from any thread: whichever thread
// asks first does the work and a later one finds it done.

#include <fontconfig/fontconfig.h>

#include "desktop/FontWarmUp.h"

namespace vantrel {

FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    thread_.join();
}

}  // namespace vantrel
