/*
 * Keeps a slider's value and its thumb's position in step: PlaceThumb goes from value to position,
 * ValueFromPoint from a point to a value. Shape has to run first, because it sets the track and
 * the thumb size the rest works from. During a drag UpdateMouse moves the thumb and flags a click
 * but leaves Value as it was; TakeClick turns that flag into the new value. Drawing goes from the
 * track through the fill and the thumb to an arc's pointer line.
 */
#include "skin/controls/SliderControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "skin/SkinControl.h"
#include "skin/SkinPainter.h"

namespace vantrel {

namespace {

constexpr AreaRules kRules{.HoldingPart = SkinAreaId::Thumb};
constexpr int kPointerInset = 2;  // the pointer stops short of the inner radius
constexpr int kPointerShadowWidth = 4;
constexpr int kPointerWidth = 2;
constexpr double kQuarter = 90.0;
constexpr double kEighth = 45.0;
constexpr int kQuarters = 4;
// Past a full turn: the first quarter again, up to the end.
constexpr int kLastQuarter = kQuarters;

enum class Edge { Left, Top, Right, Bottom };

// A quarter of the circle, clockwise from the right: the side of the centre it covers, and the
// edge moved to the thumb when the fill ends in its first or second half.
struct QuarterFill {
    bool Right, Below;
    Edge FirstHalf, SecondHalf;
};

// Indexed by the angle divided by 90, with entry 0 to the right of and below the centre.
constexpr std::array<QuarterFill, kQuarters> kQuarterFills{{
    {true, true, Edge::Bottom, Edge::Left},
    {false, true, Edge::Left, Edge::Top},
    {false, false, Edge::Top, Edge::Right},
    {true, false, Edge::Right, Edge::Bottom},
}};

void MoveEdge(SkinRect& r, Edge edge, SkinPoint to) {
    switch (edge) {
        case Edge::Left:
            r.Left = to.X;
            break;
        case Edge::Top:
            r.Top = to.Y;
            break;
        case Edge::Right:
            r.Right = to.X;
            break;
        case Edge::Bottom:
            r.Bottom = to.Y;
            break;
    }
}

// The far edges are worked out from the near ones, so an odd size survives the halving: a width of
// 7 centred on 10 runs from 7 to 14, and CentreOf gives 10 again.
void CentreOn(SkinRect& r, SkinPoint p) {
    const int w = r.Width(), h = r.Height();
    r = {p.X - w / 2, p.Y - h / 2, p.X - w / 2 + w, p.Y - h / 2 + h};
}

SkinPoint CentreOf(const SkinRect& r) {
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

}  // namespace

void SliderControl::Shape(const SkinArea& main, QSize thumbPicture) {
    // The whole main area is copied, so both parts start with its shape and state, not just its
    // rectangle.
    Track = Thumb = main;
    const SkinRect track = Track.Rect;
    const int w = thumbPicture.width(), h = thumbPicture.height();
    if (w > 0 && h > 0 && w / 2 < track.Width() && track.Height() >= h) {
        // Only the size counts here; PlaceThumb moves the thumb to its real spot.
        Thumb.Rect = {0, track.Top, w, track.Top + h};
    } else {
        // An empty thumb stands for no thumb: PlaceThumb leaves it empty and DrawFill draws no
        // fill.
        Thumb.Rect = {};
    }
}

void SliderControl::SetValue(const SkinControl& control, int value) {
    Value = std::clamp(value, Min, std::max(Min, Max));
    // A thumb being dragged stays under the pointer instead of jumping to the value's exact place.
    if (control.CapturedArea != SkinAreaId::Thumb) {
        PlaceThumb(control);
    }
}

void SliderControl::PlaceThumb(const SkinControl& control) {
    SkinRect& thumb = Thumb.Rect;
    if (thumb.Empty() || Max <= Min) {
        // This drops the thumb's size as well, so Shape has to run again before a thumb can come
        // back.
        thumb = {};
        return;
    }
    const int range = Max - Min;
    const int offset = Reversed ? Max - Value : Value - Min;
    const SkinArea& main = control.MainArea;
    if (main.Round) {
        // With a sweep of 270, a range of 10 and an offset of 4 the angle is 27 * 4 + 0.5 = 108.5.
        ThumbAngle = main.Sweep / range * offset + 0.5;
        CentreOn(thumb, main.PointAt(main.StartAngle + ThumbAngle));
    } else {
        const SkinRect& track = Track.Rect;
        const int w = thumb.Width();
        // The thumb's left edge can travel the track's width less its own. On a track of 110 with
        // a thumb of 10 and a range of 4, each step is 25 pixels.
        const float step = static_cast<float>((track.Width() - w) * 1.0 / range);
        thumb.Left = track.Left + static_cast<int>(offset * step + 0.5f);
        thumb.Right = thumb.Left + w;
    }
    KeepThumbInTrack();
}

// Pushes the thumb back inside the track without changing its size, so a drag past an end stops at
// that end.
void SliderControl::KeepThumbInTrack() {
    SkinRect& thumb = Thumb.Rect;
    const SkinRect& track = Track.Rect;
    const int w = thumb.Width(), h = thumb.Height();
    if (thumb.Left < track.Left) {
        thumb.Left = track.Left, thumb.Right = track.Left + w;
    } else if (thumb.Right > track.Right) {
        thumb.Right = track.Right, thumb.Left = track.Right - w;
    }
    if (thumb.Top < track.Top) {
        thumb.Top = track.Top, thumb.Bottom = track.Top + h;
    } else if (thumb.Bottom > track.Bottom) {
        thumb.Bottom = track.Bottom, thumb.Top = track.Bottom - h;
    }
}

bool SliderControl::ValueFromPoint(const SkinControl& control, int x, int y) {
    const SkinRect& track = Track.Rect;
    // A pointer dragged past an end of the track counts as being on that end.
    x = std::clamp(x, track.Left, std::max(track.Left, track.Right));
    if (Max <= Min) {
        return false;
    }
    const int range = Max - Min;
    const SkinArea& main = control.MainArea;
    int f = 0;
    if (main.Round) {
        const double a = main.SweepTo(x, y);
        // An angle past the sweep lies in the gap between the ends and leaves the value alone.
        if (a > main.Sweep) {
            return false;
        }
        const float s = static_cast<float>(range / main.Sweep);
        f = static_cast<int>(a * s + 0.5);
    } else {
        if (track.Width() <= 0) {
            return false;
        }
        // A straight track is split into range + 1 equal bands, one per value. For 0 to 4 on 100
        // pixels, offset 59 gives 2.95 and so 2; offset 100 gives 5, which the clamp brings back
        // to 4.
        const float s = static_cast<float>((range + 1) * 1.0 / track.Width());
        f = static_cast<int>((x - track.Left) * s);
    }
    const int value = Reversed ? Max - f : Min + f;
    // Compared after clamping, so a point beyond an end is no change when the value is already
    // there.
    if (std::clamp(value, Min, Max) == Value) {
        return false;
    }
    SetValue(control, value);
    return true;
}

void SliderControl::DrawBody(SkinControl& control, SkinPainter& painter) {
    // The fill and the pointer line are both drawn from the thumb's rectangle, so it is brought up
    // to date first. While an area holds the pointer it stays where the drag or the last SetValue
    // put it.
    if (control.CapturedArea == SkinAreaId::None) {
        PlaceThumb(control);
    }
    DrawFill(control, painter);
    painter.DrawThumb(Thumb.Rect);
    DrawPointer(control, painter);
}

void SliderControl::DrawFill(const SkinControl& control, SkinPainter& painter) const {
    if (!painter.Has(SkinLook::Normal)) {
        return;
    }
    painter.Copy(SkinLook::Normal, Track.Rect);
    const SkinRect& thumb = Thumb.Rect;
    if (!painter.Has(SkinLook::Down) || thumb.Empty()) {
        return;
    }
    const SkinRect t = Track.Rect;
    if (!control.MainArea.Arc) {
        // The fill stops at the thumb's centre: a thumb from 40 to 50 ends it at 45.
        painter.Copy(SkinLook::Down, {t.Left, t.Top, thumb.Left + thumb.Width() / 2, t.Bottom});
        return;
    }
    DrawArcFill(control, painter);
}

// With a start of 135 and a thumb angle of 100 the end is 235. The first pass copies the whole
// quarter from 90 to 180. The second takes the quarter from 180 to 270, finds 235 past its middle
// of 225 and moves the right edge to the thumb's centre.
void SliderControl::DrawArcFill(const SkinControl& control, SkinPainter& painter) const {
    const SkinRect t = Track.Rect;
    const SkinArea& main = control.MainArea;
    const SkinPoint c = main.Centre;
    const SkinPoint q = CentreOf(Thumb.Rect);
    double a = main.StartAngle;
    const double end = main.StartAngle + ThumbAngle;
    // Quarter by quarter from the start to the thumb; the quarter holding the end is shortened
    // to the thumb's centre on the side it leaves by.
    while (a < end) {
        const int quarter = std::min(static_cast<int>(a / kQuarter), kLastQuarter);
        const double quarterEnd = (quarter + 1) * kQuarter;
        const QuarterFill& fill = kQuarterFills[quarter % kQuarters];
        SkinRect r{fill.Right ? c.X : t.Left, fill.Below ? c.Y : t.Top, fill.Right ? t.Right : c.X,
                   fill.Below ? t.Bottom : c.Y};
        if (end < quarterEnd - kEighth) {
            MoveEdge(r, fill.FirstHalf, q);
        } else if (end < quarterEnd) {
            MoveEdge(r, fill.SecondHalf, q);
        }
        painter.Copy(SkinLook::Down, r);
        // The capped quarter would give the same quarterEnd on each pass, so an end beyond it
        // would loop forever without this jump.
        a = quarter == kLastQuarter ? end : quarterEnd;
    }
}

void SliderControl::DrawPointer(const SkinControl& control, SkinPainter& painter) const {
    const SkinArea& main = control.MainArea;
    if (!main.Arc || painter.Work().isNull()) {
        return;
    }
    const SkinPoint c = main.Centre;
    const SkinPoint q = CentreOf(Thumb.Rect);
    const int qx = q.X - c.X;
    const int qy = q.Y - c.Y;
    const double length = std::hypot(qx, qy);
    SkinPoint p = c;
    // A thumb centred on the middle has no direction; the line then stays a point and nothing is
    // divided by zero.
    if (length > 0) {
        // Shortens the line from centre to thumb to just inside the inner radius. For a thumb at
        // (30, 40) from the centre and a radius of 27, the scale is 25 / 50 and the line ends at
        // (15, 20).
        const double scale = (main.InnerRadius - kPointerInset) / length;
        p = {c.X + static_cast<int>(qx * scale), c.Y + static_cast<int>(qy * scale)};
    }
    const SkinColour mark = control.MarkColour;
    // The wider line in half the brightness goes first, so that it shows as a rim on both sides of
    // the mark.
    painter.DrawLine(c, p, ColourOf(RedOf(mark) / 2, GreenOf(mark) / 2, BlueOf(mark) / 2),
                     kPointerShadowWidth);
    painter.DrawLine(c, p, mark, kPointerWidth);
}

CaptionPlacement SliderControl::Caption(const SkinControl& control) const {
    return {.Rect = control.CaptionRect,
            .LeadingIcon = control.LeadingIcon,
            .FontSize = control.FontSize};
}

bool SliderControl::HitsBeyondArc(int x, int y) const {
    // A thumb that reaches outside the sweep can still be grabbed there.
    return Thumb.Rect.Contains(x, y);
}

bool SliderControl::UpdateMouse(SkinControl& control, const SkinPointer& pointer) {
    // Each area is tracked before the results are joined, because a short-circuited call would
    // leave that area's state behind the pointer.
    const bool mainChanged = control.TrackArea(SkinAreaId::Main, pointer, kRules);
    const bool thumbChanged = UpdateThumb(control, pointer);
    // A thumb that moved keeps the track from taking the same press.
    const SkinPointer released{pointer.X, pointer.Y, false, false};
    const bool trackChanged =
        control.TrackArea(SkinAreaId::Track, thumbChanged ? released : pointer, kRules);
    return mainChanged || thumbChanged || trackChanged;
}

bool SliderControl::UpdateThumb(SkinControl& control, const SkinPointer& pointer) {
    if (control.CapturedArea == SkinAreaId::Thumb && control.Shown && Thumb.Pressed) {
        FollowPointer(control, pointer.X, pointer.Y);
        // While the drag goes on, the main area mirrors the thumb's press and click, and each move
        // counts as a change. Once the button is up or the window is inactive, the thumb has moved
        // a last time and TrackArea handles the rest.
        if (pointer.Active && pointer.ButtonDown) {
            control.MainArea.Pressed = true;
            control.MainArea.Clicked = Thumb.Clicked;
            return true;
        }
    }
    return control.TrackArea(SkinAreaId::Thumb, pointer, kRules);
}

void SliderControl::FollowPointer(const SkinControl& control, int x, int y) {
    SkinRect& thumb = Thumb.Rect;
    const SkinArea& main = control.MainArea;
    if (!main.Round) {
        // Centres the thumb under the pointer: a thumb from 40 to 50 with the pointer at 60 shifts
        // by 15, to 55 to 65.
        const int shift = x - thumb.Left - thumb.Width() / 2;
        thumb.Left += shift, thumb.Right += shift;
    } else if (main.Arc) {
        const double a = main.SweepTo(x, y);
        // Over the gap of an arc the thumb waits at its last angle.
        if (a <= main.Sweep) {
            ThumbAngle = a;
            CentreOn(thumb, main.PointAt(main.StartAngle + a));
        }
    }
    KeepThumbInTrack();
    // The value follows only when the button is released.
    const int remembered = Value;
    // ValueFromPoint stores the value it finds, so the old one is put back and just the fact that
    // it differs is kept, as a click for TakeClick.
    if (ValueFromPoint(control, x, y)) {
        Value = remembered;
        Thumb.Clicked = true;
    }
}

bool SliderControl::TakeClick(SkinControl& control, Skin&, const SkinPointer& pointer) {
    // Both flags are used up on every call, so a stale one cannot count as a later click. The
    // thumb's click goes before the track's.
    const bool thumb = std::exchange(Thumb.Clicked, false);
    const bool track = std::exchange(Track.Clicked, false);
    if (!thumb) {
        return track && ValueFromPoint(control, pointer.X, pointer.Y);
    }
    const bool changed = ValueFromPoint(control, pointer.X, pointer.Y);
    // With the button still down the thumb stays under the pointer; otherwise it snaps to the
    // exact place of its value.
    if (!pointer.ButtonDown || !pointer.Active) {
        PlaceThumb(control);
    }
    return changed;
}

SkinArea* SliderControl::Part(SkinAreaId id) {
    switch (id) {
        case SkinAreaId::Thumb:
            return &Thumb;
        case SkinAreaId::Track:
            return &Track;
        default:
            return nullptr;
    }
}

}  // namespace vantrel
