#pragma once

#include <QSize>

#include "skin/controls/ControlKind.h"

namespace vantrel {

// A straight or round slider: a thumb moved along a track, the track filled up to it; a round
// one with an arc also points at the thumb from its centre.
struct SliderControl : ControlKind {
    int Min = -1, Max = -1, Value = -1;
    bool Reversed = false;
    SkinArea Thumb, Track;
    double ThumbAngle = 0.0;

    // Lays the track over the main area and sizes the thumb from its picture (none when the
    // picture does not fit).
    void Shape(const SkinArea& main, QSize thumbPicture);
    void SetValue(const SkinControl& control, int value);
    // Puts the thumb where the value says.
    void PlaceThumb(const SkinControl& control);

    void DrawBody(SkinControl& control, SkinPainter& painter);
    CaptionPlacement Caption(const SkinControl& control) const;
    bool HitsBeyondArc(int x, int y) const;
    bool UpdateMouse(SkinControl& control, const SkinPointer& pointer);
    bool TakeClick(SkinControl& control, Skin& skin, const SkinPointer& pointer);
    SkinArea* Part(SkinAreaId id);
    std::optional<ControlValue> Range() const { return ControlValue{Min, Max, Value}; }

private:
    void DrawFill(const SkinControl& control, SkinPainter& painter) const;
    void DrawArcFill(const SkinControl& control, SkinPainter& painter) const;
    void DrawPointer(const SkinControl& control, SkinPainter& painter) const;
    bool UpdateThumb(SkinControl& control, const SkinPointer& pointer);
    void FollowPointer(const SkinControl& control, int x, int y);
    void KeepThumbInTrack();
    // Sets the value under the point; true when it changed.
    bool ValueFromPoint(const SkinControl& control, int x, int y);
};

}  // namespace vantrel
