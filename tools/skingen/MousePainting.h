#pragma once

// The mouse painted from its model: shell, buttons, wheel, light strip and the glow of a lit
// part, on a vignette of the panel colour.

#include <QImage>
#include <QTransform>

#include "tools/skingen/SkinArt.h"

namespace vantrel::skingen {

// The contact shadow under the mouse, in model units.
constexpr double kShadowDrop = 6.0;
constexpr double kShadowBlur = 5.0;

struct MouseLook {
    int Lit = kMouseNone;
    bool Hero = false;  // longer light strip, and the caller draws the shadow
};

void PaintMouse(QImage& target, const QTransform& t, const MouseLook& look);
// Fills the picture with the panel colour, lighter in the middle, so the picture sits seamlessly
// on its panel.
void PaintVignette(QImage& target);

}  // namespace vantrel::skingen
