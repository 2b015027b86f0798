#pragma once

#include <QString>
#include <array>

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A number field with an up and a down arrow.
struct SpinControl : ControlKind {
    int Min = -1, Max = -1, Value = -1;
    bool ShowsNumber = true;
    SkinArea Field, Up, Down;

    // Splits the main area into the field and the arrows.
    void Shape(const SkinArea& main);
    // Clamps the value; the caption shows it, or the given text when the number is not shown.
    void SetValue(SkinControl& control, int value, const QString& caption);

    void DrawBody(SkinControl& control, SkinPainter& painter);
    CaptionPlacement Caption(const SkinControl& control) const;
    bool UpdateMouse(SkinControl& control, const SkinPointer& pointer);
    bool TakeClick(SkinControl& control, Skin& skin, const SkinPointer& pointer);
    SkinArea* Part(SkinAreaId id);
    std::optional<ControlValue> Range() const { return ControlValue{Min, Max, Value}; }
};

}  // namespace vantrel
