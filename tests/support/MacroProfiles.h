#pragma once

// A profile whose six buttons each carry the longest macro a button takes: the most commands an
// apply sends.

#include "core/buttons/ButtonFunction.h"
#include "core/profile/MouseProfile.h"

namespace vantrel::test {

inline void FillWithLongMacros(MouseProfile& p) {
    for (int b = 0; b < kButtonCount; ++b) {
        ButtonFunction f;
        f.SetEventCount(kMaxFunctionEvents);
        for (int i = 0; i < kMaxFunctionEvents; ++i) {
            f.SetEvent(i, static_cast<KeyIndex>(1 + i / 2), i % 2 == 0);
        }
        ButtonSlot slot;
        slot.SetFunction(f);
        p.SetSlot(b, slot);
    }
}

}  // namespace vantrel::test
