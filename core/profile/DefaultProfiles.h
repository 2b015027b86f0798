#pragma once

// The factory profiles.

#include <array>
#include <cstdint>

#include "core/profile/ProfileBank.h"

namespace vantrel {

// Bytes 1612..1670 of every factory profile: rate 500 Hz, level 3 in use, breathing, the six
// CPI levels, the pointer settings. The profile colour (bytes 7..9) is replaced per profile.
extern const std::array<uint8_t, MouseProfile::kTailSize> DefaultTailImage;

extern const std::array<ColourLevels, kProfileCount> DefaultProfileColours;

// Catalogue row of each button's factory function, Btn1 first.
extern const std::array<int, kButtonCount> DefaultButtonRows;

// Factory profile p (0..4), with its checksum stored.
MouseProfile DefaultProfile(int profile);

// 0..4 rebuilds that profile, kAllProfiles all five, 5 or more nothing. Records only: the
// caller saves, refreshes and applies.
void BuildDefaultProfiles(ProfileBank& bank, int index);

}  // namespace vantrel
