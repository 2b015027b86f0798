#pragma once

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A check box, or a radio button when it belongs to a group.
struct CheckControl : ControlKind {
    int Group = -1;

    bool UpdateMouse(SkinControl& control, const SkinPointer& pointer);
    bool TakeClick(SkinControl& control, Skin& skin, const SkinPointer& pointer);
};

}  // namespace vantrel
