#pragma once

// The colours the light shows, which both the CPI page and the Button page edit: a CPI level's
// while the CPI indicator is on, otherwise a profile's.

#include "core/profile/ProfileBank.h"
#include "core/settings/AppSettings.h"
#include "skin/SkinTypes.h"
#include "ui/pages/PageHost.h"

namespace vantrel {

// The swatch index of the colour the light shows now (the level in use's or the profile's).
inline constexpr int kColourInUse = -1;

SkinColour ToSkinColour(const ColourLevels& colour);
// What the light shows now.
SkinColour LightColourNow(const ProfileBank& bank, const AppSettings& settings);
// Runs the colour dialog on swatch index's colour (0..5 or kColourInUse) and keeps the choice.
// False when cancelled.
bool EditColour(ProfileBank& bank, const AppSettings& settings, PageHost& host, int index);

}  // namespace vantrel
