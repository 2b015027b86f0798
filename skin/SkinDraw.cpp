// Drawing one control into the composed picture.

#include <QPainter>
#include <cmath>

#include "skin/CaptionLayout.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

constexpr int kNearWhite = 224;   // swatch: channels above this take the fill colour
constexpr int kPointerInset = 2;  // the pointer stops short of the inner radius
// Two wider than the pointer, leaving one pixel of shadow on each side.
constexpr int kPointerShadowWidth = 4;
constexpr int kPointerWidth = 2;
constexpr int kPercent = 100;

QColor ToQColor(SkinColour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

// Checked is tested first, so a checked control looks pressed even when disabled. A disabled one
// falls back to the normal picture if the skin has none for that state. Returns nullptr when the
// chosen picture is missing, and CopyArea then leaves the composed pixels as they are.
const QImage* Skin::StatePicture(const SkinControl& button, const SkinArea& area) const {
    const QImage* picture = &Normal;
    if (button.Checked) {
        picture = &Down();
    } else if (!button.Enabled) {
        picture = Disable().isNull() ? &Normal : &Disable();
    } else if (!area.Hover) {
        picture = &Normal;
    } else if (area.Down) {
        picture = &Down();
    } else {
        picture = &Over();
    }
    return picture->isNull() ? nullptr : picture;
}

void Skin::CopyArea(const SkinControl& button, const SkinArea& area) {
    if (const QImage* picture = StatePicture(button, area)) {
        CopyRect(Work, *picture, area.Rect);
    }
}

// Builds the control up in layers: its pictures, the caption, the swatch colour, then the linked
// rectangle. Each step paints over the one before, so the order decides what stays visible.
void Skin::DrawButton(SkinControl& button) {
    // Without pictures the state is drawn in full when they are loaded.
    if (!button.Shown || !picturesLoaded_) {
        return;
    }
    switch (button.Kind) {
        case SkinControlKind::Spin:
            // The first area always shows the normal picture; the other two follow their own hover
            // and press.
            CopyRect(Work, Normal, button.SpinAreas[0].Rect);
            CopyArea(button, button.SpinAreas[1]);
            CopyArea(button, button.SpinAreas[2]);
            break;
        case SkinControlKind::Slider:
            // While a part is captured the thumb stays where the drag put it instead of being
            // placed again.
            if (button.CapturedArea == SkinAreaId::None) {
                PlaceThumb(button);
            }
            DrawSliderFill(button);
            DrawThumb(button);
            DrawPointer(button);
            break;
        case SkinControlKind::Gauge:
            DrawGauge(button);
            break;
        default:
            CopyArea(button, button.MainArea);
            break;
    }
    DrawCaption(button);
    if (button.Kind == SkinControlKind::Swatch) {
        PaintSwatch(button);
    }
    DrawLinkedRect(button);
    Dirty = true;
}

// Shows the pressed picture along the track from the start to the middle of the thumb, on a
// straight or a round slider.
void Skin::DrawSliderFill(SkinControl& button) {
    if (Normal.isNull()) {
        return;
    }
    // Restores the whole track first, or a slider moved back would keep its old, longer fill.
    CopyRect(Work, Normal, button.TrackArea.Rect);
    const SkinRect& thumb = button.ThumbArea.Rect;
    if (Down().isNull() || thumb.Empty()) {
        return;
    }
    const SkinRect t = button.TrackArea.Rect;
    const SkinArea& main = button.MainArea;
    if (!main.Arc) {
        // A thumb at 40 with a width of 10 fills the track up to 45.
        CopyRect(Work, Down(), {t.Left, t.Top, thumb.Left + thumb.Width() / 2, t.Bottom});
        return;
    }
    const SkinPoint c = main.Centre;
    const SkinPoint q{thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2};
    double a = main.StartAngle;
    // Angles are in degrees and grow clockwise from the right, as y runs downwards. With a start
    // of 135 and a thumb angle of 180 the end is 315: the lower left and upper left quarters are
    // copied whole, and the upper right one only down to the thumb's middle.
    const double end = main.StartAngle + button.ThumbAngle;
    // Quarter by quarter from the start to the thumb; the quarter holding the end is shortened.
    while (a < end) {
        SkinRect r;
        double next = 0;
        if (a < 90) {
            r = {c.X, c.Y, t.Right, t.Bottom};
            // Each quarter is cut by one edge only. In its first half, up to 45 degrees here, the
            // thumb's height sets the cut, and in the second half its horizontal position does;
            // the next quarter swaps the two.
            if (end < 45)
                r.Bottom = q.Y;
            else if (end < 90)
                r.Left = q.X;
            next = 90;
        } else if (a < 180) {
            r = {t.Left, c.Y, c.X, t.Bottom};
            if (end < 135)
                r.Left = q.X;
            else if (end < 180)
                r.Top = q.Y;
            next = 180;
        } else if (a < 270) {
            r = {t.Left, t.Top, c.X, c.Y};
            if (end < 225)
                r.Top = q.Y;
            else if (end < 270)
                r.Right = q.X;
            next = 270;
        } else if (a < 360) {
            r = {c.X, t.Top, t.Right, c.Y};
            if (end < 315)
                r.Right = q.X;
            else if (end < 360)
                r.Bottom = q.Y;
            next = 360;
        } else {
            // An arc that starts low on the left can run past 360 into the first quarter again, so
            // the limits are the same ones plus 360: 405 and 450.
            r = {c.X, c.Y, t.Right, t.Bottom};
            if (end < 405)
                r.Bottom = q.Y;
            else if (end < 450)
                r.Left = q.X;
            // Ends the loop, so nothing beyond this quarter is filled.
            next = end;
        }
        CopyRect(Work, Down(), r);
        a = next;
    }
}

void Skin::DrawThumb(SkinControl& button) {
    if (!Thumb.isNull() && !button.ThumbArea.Rect.Empty()) {
        // Pixels in the key colour are left out, so the track shows around a thumb that isn't
        // rectangular.
        CopyKeyed(Work, Thumb, button.ThumbArea.Rect, ThumbKey);
    }
}

// Draws the line on a round slider from its centre towards the thumb, ending just inside the inner
// radius.
void Skin::DrawPointer(SkinControl& button) {
    const SkinArea& main = button.MainArea;
    if (!main.Arc || Work.isNull()) {
        return;
    }
    const SkinRect& thumb = button.ThumbArea.Rect;
    const SkinPoint c = main.Centre;
    const int qx = thumb.Left + thumb.Width() / 2 - c.X;
    const int qy = thumb.Top + thumb.Height() / 2 - c.Y;
    const double length = std::hypot(qx, qy);
    SkinPoint p = c;
    // A thumb exactly at the centre has no direction and would divide by zero; the line then
    // shrinks to a point.
    if (length > 0) {
        // With an inner radius of 22 and a thumb 30 right of and 40 below the centre, the length
        // is 50 and the scale 0.4, so the line ends at 12, 16 from the centre.
        const double scale = (main.InnerRadius - kPointerInset) / length;
        p = {c.X + static_cast<int>(qx * scale), c.Y + static_cast<int>(qy * scale)};
    }
    const SkinColour mark = button.MarkColour;
    QPainter painter(&Work);
    // The shadow is the mark colour at half brightness and goes first, so that the thinner line
    // lies on top of it.
    painter.setPen(QPen(ToQColor(ColourOf(RedOf(mark) / 2, GreenOf(mark) / 2, BlueOf(mark) / 2)),
                        kPointerShadowWidth));
    painter.drawLine(c.X, c.Y, p.X, p.Y);
    painter.setPen(QPen(ToQColor(mark), kPointerWidth));
    painter.drawLine(c.X, c.Y, p.X, p.Y);
}

// Draws the empty bar, then the filled part over it, with the fill measured in whole percents.
void Skin::DrawGauge(SkinControl& button) {
    SkinRect r = button.MainArea.Rect;
    int span = button.GaugeMax - button.GaugeMin;
    // An empty or reversed range would otherwise divide by zero or below.
    if (span <= 0) {
        span = 1;
    }
    // std::clamp needs its upper bound to be no less than the lower one, hence the inner std::max.
    const int v =
        std::clamp(button.GaugeValue, button.GaugeMin, std::max(button.GaugeMin, button.GaugeMax));
    // Any part of a step counts as a whole percent.
    const int percent =
        std::clamp(((v - button.GaugeMin) * kPercent + span - 1) / span, 0, kPercent);
    // Rounding up keeps a small value visible: 1 in a range of 0 to 200 gives (100 + 199) / 200,
    // which is 1 percent, while 0 gives 0.
    const int rest = kPercent - percent;
    // A bar taller than wide fills from the bottom, any other from the left; Reversed swaps the
    // end. At 25 percent, a bar 200 wide loses 150 at the right and keeps 50.
    if (r.Height() > r.Width()) {
        const int cut = r.Height() * rest / kPercent;
        button.GaugeReversed ? r.Bottom -= cut : r.Top += cut;
    } else {
        const int cut = r.Width() * rest / kPercent;
        button.GaugeReversed ? r.Left += cut : r.Right -= cut;
    }
    CopyRect(Work, Normal, button.MainArea.Rect);
    // A negative value leaves the bar empty, whatever the range.
    if (button.GaugeValue < 0) {
        return;
    }
    CopyRect(Work, percent > button.GaugeThreshold ? Over() : Down(), r);
}

void Skin::DrawCaption(SkinControl& button) {
    // QPainter can't paint on a null image, and there is nothing to lay out without text.
    if (button.Caption.isEmpty() || Work.isNull()) {
        return;
    }
    QPainter painter(&Work);
    const CaptionLayout layout = LayOutCaption(button, painter.font(), &Work);
    painter.setFont(layout.Font);
    constexpr int kLineFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (button.Kind == SkinControlKind::Gauge) {
        // An outline in the inverse colour keeps the figure readable on either part of the bar.
        painter.setPen(ToQColor(button.TextColour ^ kColourBits));
        for (const QPointF offset :
             {QPointF(-1, -1), QPointF(-1, 1), QPointF(1, 1), QPointF(1, -1)}) {
            for (const CaptionLine& line : layout.Lines) {
                // Each shifted box is cut to the caption's area, so the outline's boxes don't
                // reach beyond it.
                painter.drawText(line.Box.translated(offset) & layout.Area, kLineFlags, line.Text);
            }
        }
    }
    // The text itself comes last, over the outline.
    painter.setPen(ToQColor(button.TextColour));
    for (const CaptionLine& line : layout.Lines) {
        painter.drawText(line.Box, kLineFlags, line.Text);
    }
}

// Recolours the near-white pixels and keeps darker ones, such as a frame. All three channels must
// exceed the limit: 225, 225, 225 is painted, but one channel at 224 is enough to leave the pixel
// alone. DrawButton has to copy the skin's picture first, since after a dark fill there is no
// white left to find.
void Skin::PaintSwatch(SkinControl& button) {
    const SkinRect& r = button.MainArea.Rect;
    // Cut to the composed picture, so a control partly outside it doesn't reach beyond its pixels.
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, Work.height()); ++y) {
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, Work.width()); ++x) {
            const SkinColour c = PixelColour(Work, x, y);
            if (RedOf(c) > kNearWhite && GreenOf(c) > kNearWhite && BlueOf(c) > kNearWhite) {
                SetPixelColour(Work, x, y, button.FillColour);
            }
        }
    }
}

void Skin::DrawLinkedRect(SkinControl& button) {
    if (button.LinkedRect.Empty()) {
        return;
    }
    const SkinArea& main = button.MainArea;
    // Takes the control's own picture, then the skin's, then none. The references matter: the
    // address returned is compared with the control's members below to tell which of the two was
    // chosen.
    auto choose = [](const QImage& own, const QImage& skin) {
        return own.isNull() ? (skin.isNull() ? nullptr : &skin) : &own;
    };
    const QImage* picture = nullptr;
    if (button.Checked) {
        picture = choose(button.OwnDown, Down());
    } else if (!button.Enabled || !main.Hover) {
        picture = choose(button.OwnNormal, Normal);
    } else if (main.Down) {
        picture = choose(button.OwnDown, Down());
    } else {
        picture = choose(button.OwnOver, Over());
    }
    if (picture == nullptr) {
        return;
    }
    const bool own =
        picture == &button.OwnNormal || picture == &button.OwnOver || picture == &button.OwnDown;
    // Only own pictures are masked; the skin's pictures are copied with CopyRect, as in CopyArea.
    if (own && !button.OwnMask.isNull()) {
        CopyKeyed(Work, *picture, button.LinkedRect, kSkinWhite, &button.OwnMask);
    } else if (own) {
        // An own picture is drawn from its top-left corner.
        CopyKeyed(Work, *picture, button.LinkedRect, kNoKeyColour);
    } else {
        CopyRect(Work, *picture, button.LinkedRect);
    }
}

}  // namespace vantrel
