#pragma once

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A button: every click is an event.
struct PushControl : ControlKind {};

}  // namespace vantrel
