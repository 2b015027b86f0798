#pragma once

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A check box that no group holds: it goes on and off by itself.
inline constexpr int kNoCheckGroup = -1;

// A check box, or a radio button when it belongs to a group.
struct CheckControl : ControlKind {
    int Group = kNoCheckGroup;

    bool UpdateMouse(SkinControl& control, const SkinPointer& pointer);
    bool TakeClick(SkinControl& control, Skin& skin, const SkinPointer& pointer);
};

}  // namespace vantrel
