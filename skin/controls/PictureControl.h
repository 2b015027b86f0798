#pragma once

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A place for pictures an owner burns into the surface; never drawn per state.
struct PictureControl : ControlKind {};

}  // namespace vantrel
