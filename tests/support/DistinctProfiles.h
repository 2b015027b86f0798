#pragma once

// Five profiles the mouse tells apart: each one's first level has a CPI step of its own, so the
// level commands a profile sends name it, and one level is switched off in all of them.

#include "core/profile/ProfileBank.h"

namespace vantrel::test {

inline void MakeProfilesDistinct(ProfileBank& bank, int switchedOffLevel) {
    for (int p = 0; p < kProfileCount; ++p) {
        MouseProfile& profile = bank.Profiles[p];
        for (int level = 0; level < kCpiLevelCount; ++level) {
            CpiLevel cpi = profile.Cpi(level);
            cpi.Enabled = level != switchedOffLevel;
            cpi.Step = level == 0 ? static_cast<uint8_t>(p) : cpi.Step;
            profile.SetCpi(level, cpi);
        }
    }
}

}  // namespace vantrel::test
