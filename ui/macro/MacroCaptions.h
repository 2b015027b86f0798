#pragma once

// The captions every macro window skin may hold, in the selected language: the title, the labels
// beside the fields, OK and Cancel, the repeat modes. A skin without a control ignores its
// caption.

#include "core/i18n/UiString.h"
#include "skin/Skin.h"

namespace vantrel {

void ApplyMacroWindowCaptions(Skin& skin, UiString title);

}  // namespace vantrel
