#pragma once

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A colour sample: its near-white pixels, caption included, take the fill colour.
struct SwatchControl : ControlKind {
    SkinColour Fill = 0;

    void DrawOverCaption(SkinControl& control, SkinPainter& painter);
};

}  // namespace vantrel
