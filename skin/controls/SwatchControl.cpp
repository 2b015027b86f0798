/*
 * Fills the sample once its caption is drawn, so that near-white caption pixels take the colour
 * too.
 */
#include "skin/controls/SwatchControl.h"

#include "skin/SkinControl.h"
#include "skin/SkinPainter.h"

namespace vantrel {

void SwatchControl::DrawOverCaption(SkinControl& control, SkinPainter& painter) {
    painter.FillNearWhite(control.MainArea.Rect, Fill);
}

}  // namespace vantrel
