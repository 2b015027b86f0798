#pragma once

// The vocabulary of a skinned surface: colours, rectangles, points, the sensitive areas of
// controls (SkinArea) and caption styles. Colours are 0x00BBGGRR, red in the low byte.

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// Which way a slider or gauge runs: a reversed one has its minimum at the far end.
enum class RangeDirection { Normal, Reversed };
// Whether a gauge writes its value over itself.
enum class GaugeText { Shown, Hidden };

using SkinColour = uint32_t;

constexpr SkinColour kSkinWhite = 0xFFFFFF;
constexpr SkinColour kSkinBlack = 0x000000;
constexpr SkinColour kColourBits = 0xFFFFFF;

// Where a caption sits across its control.
enum class CaptionAlign : int8_t { Left = -1, Centre = 0, Right = 1 };

// Rectangles are left, top, right, bottom with right and bottom exclusive, as in the files.
struct SkinRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    // Hit tests count the right and bottom edges in.
    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
    friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

// How a control's caption is drawn.
struct CaptionStyle {
    CaptionAlign Align = CaptionAlign::Left;
    int FontSize = 8;
    std::optional<SkinColour> TextColour;  // empty: the control keeps its colour
    bool IsLabel = false;                  // a caption only: never pressed, read out as text
    bool WordWrap = false;
    SkinRect Rect;  // empty: the control's own area
    // The control's pictures begin with an icon in a square as tall as the control; the caption
    // keeps to the right of it.
    bool LeadingIcon = false;
};

struct SkinPoint {
    int X = 0, Y = 0;
    friend bool operator==(const SkinPoint&, const SkinPoint&) = default;
};

struct SkinArea {
    SkinRect Rect;
    bool Round = false;
    bool Arc = false;
    int OuterRadius = -1;
    int InnerRadius = -1;
    SkinPoint Centre{-1, -1};
    SkinPoint StartPoint{-1, -1};
    SkinPoint EndPoint{-1, -1};
    double Sweep = 360.0;
    double StartAngle = 0.0;
    int MidRadius = 0;
    bool Down = false;
    bool Hover = false;
    bool Pressed = false;
    bool Clicked = false;

    // Clockwise angle from the start direction to the point, seen from the centre.
    double SweepTo(int x, int y) const;
    // The point of the mid-radius circle at an angle, coordinates truncated.
    SkinPoint PointAt(double angle) const;
};

// Which of a control's areas holds the mouse.
enum class SkinAreaId { None, Main, SpinField, SpinUp, SpinDown, Thumb, Track };

// Angle of a vector in degrees, 0 right, 90 down (y grows downwards), in [0, 360).
double VectorAngle(double dx, double dy);
// Clockwise angle from direction a to direction b, in [0, 360).
double SweepBetween(double fromAngle, double toAngle);

// Colour helpers on 0x00BBGGRR values and BGR888 pixels.
inline SkinColour ColourOf(uint8_t red, uint8_t green, uint8_t blue) {
    return red | (green << 8) | (static_cast<SkinColour>(blue) << 16);
}
inline uint8_t RedOf(SkinColour c) {
    return c & 0xFF;
}
inline uint8_t GreenOf(SkinColour c) {
    return (c >> 8) & 0xFF;
}
inline uint8_t BlueOf(SkinColour c) {
    return (c >> 16) & 0xFF;
}

}  // namespace vantrel
