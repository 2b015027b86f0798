/*
 * Supplies what a control kind gets when it hides nothing: the main area is copied to the surface,
 * the caption takes its layout from the control's own fields, and just the main area follows the
 * pointer.
 */
#include "skin/controls/ControlKind.h"

#include "skin/SkinControl.h"
#include "skin/SkinPainter.h"

namespace vantrel {

void ControlKind::DrawBody(SkinControl& control, SkinPainter& painter) {
    painter.CopyArea(control, control.MainArea);
}

CaptionPlacement ControlKind::Caption(const SkinControl& control) const {
    return {.Rect = control.CaptionRect,
            .Align = control.Alignment,
            .Wrap = control.WordWrap,
            .LeadingIcon = control.LeadingIcon,
            .FontSize = control.FontSize};
}

bool ControlKind::UpdateMouse(SkinControl& control, const SkinPointer& pointer) {
    return control.TrackArea(SkinAreaId::Main, pointer);
}

}  // namespace vantrel
