/*
 * Answers questions about one control and follows the pointer over its areas, leaving what differs
 * between kinds to the value held in State. Calls are passed on with std::visit, so every kind in
 * the variant must offer the functions used here. UpdateMouse hands the pointer to the kind, and
 * TrackArea applies it to one area, using HitTest and the capture shared by the control's parts.
 */
#include "skin/SkinControl.h"

#include <cmath>

namespace vantrel {

namespace {

// Also the group of a control without one, which SetChecked recognises as negative.
constexpr int kNoValue = -1;

}  // namespace

int SkinControl::SpinValue() const {
    const auto* spin = As<SpinControl>();
    return spin != nullptr ? spin->Value : kNoValue;
}

int SkinControl::SliderValue() const {
    const auto* slider = As<SliderControl>();
    return slider != nullptr ? slider->Value : kNoValue;
}

int SkinControl::GaugeValue() const {
    const auto* gauge = As<GaugeControl>();
    return gauge != nullptr ? gauge->Value : kNoValue;
}

SkinColour SkinControl::FillColour() const {
    const auto* swatch = As<SwatchControl>();
    return swatch != nullptr ? swatch->Fill : 0;
}

int SkinControl::Group() const {
    const auto* check = As<CheckControl>();
    return check != nullptr ? check->Group : kNoValue;
}

std::optional<ControlValue> SkinControl::Value() const {
    return std::visit([](const auto& kind) { return kind.Range(); }, State);
}

SkinArea& SkinControl::Area(SkinAreaId id) {
    SkinArea* part = std::visit([id](auto& kind) { return kind.Part(id); }, State);
    return part != nullptr ? *part : MainArea;
}

const SkinArea& SkinControl::Area(SkinAreaId id) const {
    // Reuses the lookup above, which must therefore not modify the control.
    return const_cast<SkinControl&>(*this).Area(id);
}

CaptionPlacement SkinControl::Placement() const {
    return std::visit([this](const auto& kind) { return kind.Caption(*this); }, State);
}

bool SkinControl::HitTest(const SkinArea& area, int x, int y) const {
    if (!area.Rect.Contains(x, y)) {
        return false;
    }
    if (!area.Round) {
        return true;
    }
    // The distance is cut to a whole number, so a point 10.9 away still lies within a radius of
    // 10. An inner radius of zero means a full disc.
    const int d = static_cast<int>(std::hypot(x - area.Centre.X, y - area.Centre.Y));
    if (d > area.OuterRadius || (area.InnerRadius > 0 && d < area.InnerRadius)) {
        return false;
    }
    if (area.Arc && area.SweepTo(x, y) > area.Sweep) {
        return std::visit([x, y](const auto& kind) { return kind.HitsBeyondArc(x, y); }, State);
    }
    return true;
}

// Clicked is only set here, never cleared. Entering with the button already held counts as a
// press.
bool SkinControl::TrackArea(SkinAreaId id, const SkinPointer& pointer, AreaRules rules) {
    SkinArea& area = Area(id);
    const bool held = rules.HoldingPart != SkinAreaId::None && CapturedArea == rules.HoldingPart;
    // While one part is captured the other parts ignore the pointer; the main area is still
    // followed.
    if (CapturedArea != SkinAreaId::None && id != SkinAreaId::Main && id != CapturedArea) {
        return false;
    }
    const bool down = pointer.ButtonDown;
    // With the holding part captured, the main area reports a click on each call until the button
    // is released, wherever the pointer is.
    if (held && Shown && pointer.Active && down) {
        MainArea.Pressed = true;
        MainArea.Clicked = true;
        return true;
    }
    const bool inside = pointer.Active && Shown && (held || HitTest(area, pointer.X, pointer.Y));
    bool changed = false;
    if (inside) {
        if (!area.Hover) {
            area.Hover = changed = true;
        }
        const bool pressable = !area.Down || (rules.PressesWhenDown && !area.Pressed);
        if (pressable) {
            if (down) {
                area.Down = area.Pressed = changed = true;
            }
        } else if (!down && area.Pressed) {
            area.Pressed = area.Down = false;
            area.Clicked = changed = true;
        }
    } else {
        if (area.Down || area.Hover) {
            area.Down = area.Hover = false;
            changed = true;
        }
        // Pressed outlasts leaving the area while the button is held, which keeps a dragged part
        // captured; releasing outside ends it without a click.
        if (!pointer.Active || !down) {
            area.Pressed = false;
        }
    }
    if (id != SkinAreaId::Main) {
        if (CapturedArea == SkinAreaId::None && area.Pressed) {
            CapturedArea = id;
        } else if (CapturedArea == id && !area.Pressed) {
            CapturedArea = SkinAreaId::None;
        }
    }
    return changed;
}

void SkinControl::UpdateMouse(const SkinPointer& pointer) {
    Changed = std::visit([&](auto& kind) { return kind.UpdateMouse(*this, pointer); }, State);
}

}  // namespace vantrel
