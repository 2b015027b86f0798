#pragma once

// What the frame and every page share: the five profile radios and the OK, Cancel, Apply, Save,
// Load, Reset and Reset All buttons.

#include <string>
#include <vector>

#include "skin/Skin.h"

namespace vantrel {

// The five profile radios, profile 1 first.
const std::vector<std::string>& ProfileRadios();

void SetUpCommonControls(Skin& skin);
void ApplyCommonCaptions(Skin& skin);

}  // namespace vantrel
