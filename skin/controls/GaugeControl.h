#pragma once

#include <QString>

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A bar filled to a percentage, in the over look above the threshold and the down look at or
// below it; clicks do nothing.
struct GaugeControl : ControlKind {
    int Min = 0, Max = 100, Threshold = 0, Value = -1;
    bool ShowsText = false;
    bool Reversed = false;

    void SetValue(SkinControl& control, int value);
    // "" without text, "?" when negative, else the percentage.
    QString CaptionFor(int value) const;

    void DrawBody(SkinControl& control, SkinPainter& painter);
    CaptionPlacement Caption(const SkinControl& control) const;
    bool TakeClick(SkinControl&, Skin&, const SkinPointer&) { return false; }
    std::optional<ControlValue> Range() const { return ControlValue{Min, Max, Value}; }
};

}  // namespace vantrel
