#pragma once

// What every kind of skin control does unless it does it its own way. Each kind is a class
// derived from ControlKind that hides the members it changes; the engine calls them through
// std::visit on the control's state, so each call is dispatched once, to the kind's own code.

#include <optional>

#include "skin/SkinTypes.h"

namespace vantrel {

class Skin;
class SkinPainter;
struct SkinControl;

// The pointer in surface pixels, with the primary button's state and whether the window is the
// active one.
struct SkinPointer {
    int X = 0, Y = 0;
    bool ButtonDown = false;
    bool Active = false;
};

// How an area follows the pointer.
struct AreaRules {
    // While this part holds the pointer, the area counts it as inside wherever it is.
    SkinAreaId HoldingPart = SkinAreaId::None;
    // A checked box looks pressed without being pressed: a press still presses it.
    bool PressesWhenDown = false;
};

// The range and value of a control that holds a number.
struct ControlValue {
    int Min = 0, Max = 0, Value = 0;
};

// Where and how a control's caption is laid out.
struct CaptionPlacement {
    SkinRect Rect;
    CaptionAlign Align = CaptionAlign::Centre;
    bool Wrap = false;
    // Kept off the control's edges and, when it has one, clear of its leading icon.
    bool Framed = true;
    bool LeadingIcon = false;
    int FontSize = 8;
    bool Bold = false;
    // An outline in the inverse colour keeps it readable on any background.
    bool Outlined = false;
};

struct ControlKind {
    // Draws the control under its caption, and what goes over the caption.
    void DrawBody(SkinControl& control, SkinPainter& painter);
    void DrawOverCaption(SkinControl&, SkinPainter&) {}
    CaptionPlacement Caption(const SkinControl& control) const;
    // Whether a point outside an arc's sweep still hits the control.
    bool HitsBeyondArc(int, int) const { return false; }
    // Follows the pointer over the control's areas; true when a look changed.
    bool UpdateMouse(SkinControl& control, const SkinPointer& pointer);
    // A click landed: true when the owner is to hear of it.
    bool TakeClick(SkinControl&, Skin&, const SkinPointer&) { return true; }
    SkinArea* Part(SkinAreaId) { return nullptr; }
    std::optional<ControlValue> Range() const { return std::nullopt; }
};

}  // namespace vantrel
