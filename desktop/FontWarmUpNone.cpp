// Where the system's font library needs no loading of its own, there is nothing to start early.

#include "desktop/FontWarmUp.h"

namespace vantrel {

FontWarmUp::FontWarmUp() = default;

FontWarmUp::~FontWarmUp() = default;

}  // namespace vantrel
