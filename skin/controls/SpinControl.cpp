/*
 * Splits a spin box into a field and two arrows and steps the value by one for an arrow's click.
 * Shape lays out the areas, UpdateMouse tracks them, and TakeClick uses up the clicks they
 * gathered. SetValue clamps the value and rewrites the caption with it.
 */
#include "skin/controls/SpinControl.h"

#include <algorithm>
#include <utility>

#include "skin/SkinControl.h"
#include "skin/SkinPainter.h"

namespace vantrel {

namespace {

constexpr int kArrowColumn = 16;  // the arrows take the right 16 pixels of a spin box

}  // namespace

void SpinControl::Shape(const SkinArea& main) {
    Field = Up = Down = main;
    Field.Rect.Right = main.Rect.Right - kArrowColumn;
    // For a main area 100 wide and 20 high at the origin, the field ends at 84 and the arrows
    // start at 85; Up ends at 10 and Down starts at 11.
    Up.Rect.Left = Down.Rect.Left = Field.Rect.Right + 1;
    Up.Rect.Bottom = main.Rect.Bottom - main.Rect.Height() / 2;
    Down.Rect.Top = Up.Rect.Bottom + 1;
}

void SpinControl::SetValue(SkinControl& control, int value, const QString& caption) {
    Value = std::clamp(value, Min, std::max(Min, Max));
    control.Caption = ShowsNumber ? QString::number(Value) : caption;
}

void SpinControl::DrawBody(SkinControl& control, SkinPainter& painter) {
    painter.Copy(SkinLook::Normal, Field.Rect);
    painter.CopyArea(control, Up);
    painter.CopyArea(control, Down);
}

CaptionPlacement SpinControl::Caption(const SkinControl& control) const {
    return {.Rect = Field.Rect, .LeadingIcon = control.LeadingIcon, .FontSize = control.FontSize};
}

bool SpinControl::UpdateMouse(SkinControl& control, const SkinPointer& pointer) {
    bool changed = control.TrackArea(SkinAreaId::Main, pointer);
    for (SkinAreaId id : {SkinAreaId::SpinField, SkinAreaId::SpinUp, SkinAreaId::SpinDown}) {
        // TrackArea stands before the || so that it runs for each area even after a change was
        // found.
        changed = control.TrackArea(id, pointer) || changed;
    }
    return changed;
}

bool SpinControl::TakeClick(SkinControl& control, Skin&, const SkinPointer&) {
    const bool up = std::exchange(Up.Clicked, false);
    const bool down = std::exchange(Down.Clicked, false);
    // A click on the field is dropped: it steps nothing.
    Field.Clicked = false;
    const int before = Value;
    // Up wins when both arrows were clicked, and a step past either end is not taken.
    if (up && Value + 1 <= Max) {
        SetValue(control, Value + 1, {});
    } else if (!up && down && Value - 1 >= Min) {
        SetValue(control, Value - 1, {});
    }
    return Value != before;
}

SkinArea* SpinControl::Part(SkinAreaId id) {
    switch (id) {
        case SkinAreaId::SpinField:
            return &Field;
        case SkinAreaId::SpinUp:
            return &Up;
        case SkinAreaId::SpinDown:
            return &Down;
        default:
            return nullptr;
    }
}

}  // namespace vantrel
