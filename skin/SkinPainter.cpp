/*
 * Draws the parts of a control into the borrowed work picture. Looks are chosen from the control's
 * checked, enabled and pointer flags and copied as pixels, while lines and captions go through
 * QPainter. Everything is drawn in place, so a later call covers an earlier one. The painter holds
 * references to the work picture and the looks, so both must outlive it.
 */
#include "skin/SkinPainter.h"

#include <QPainter>
#include <algorithm>

#include "skin/CaptionLayout.h"
#include "skin/SkinControl.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

constexpr int kNearWhite = 224;

QColor ToQColor(SkinColour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

std::optional<SkinLook> SkinPainter::StateLook(const SkinControl& control,
                                               const SkinArea& area) const {
    SkinLook look = SkinLook::Normal;
    // The order sets the priority: a checked control shows Down even when it is disabled or not
    // hovered.
    if (control.Checked) {
        look = SkinLook::Down;
    } else if (!control.Enabled) {
        look = Has(SkinLook::Disable) ? SkinLook::Disable : SkinLook::Normal;
    } else if (!area.Hover) {
        look = SkinLook::Normal;
    } else if (area.Down) {
        look = SkinLook::Down;
    } else {
        look = SkinLook::Over;
    }
    // Only the disabled look falls back to Normal. A missing Over or Down gives no look, and
    // CopyArea then leaves the work picture as it was.
    return Has(look) ? std::optional(look) : std::nullopt;
}

void SkinPainter::CopyArea(const SkinControl& control, const SkinArea& area) {
    if (const auto look = StateLook(control, area)) {
        Copy(*look, area.Rect);
    }
}

void SkinPainter::DrawThumb(const SkinRect& rect) {
    if (!looks_.Thumb.isNull() && !rect.Empty()) {
        CopyKeyed(work_, looks_.Thumb, rect, looks_.ThumbKey);
    }
}

void SkinPainter::DrawLine(SkinPoint from, SkinPoint to, SkinColour colour, int width) {
    QPainter painter(&work_);
    painter.setPen(QPen(ToQColor(colour), width));
    painter.drawLine(from.X, from.Y, to.X, to.Y);
}

void SkinPainter::DrawCaption(const SkinControl& control, const CaptionPlacement& placement) {
    if (control.Caption.isEmpty() || work_.isNull()) {
        return;
    }
    QPainter painter(&work_);
    // The layout starts from the painter's own font and yields the font to draw with, so it is
    // made before setFont.
    const CaptionLayout layout = LayOutCaption(control, placement, painter.font(), &work_);
    painter.setFont(layout.Font);
    constexpr int kLineFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (placement.Outlined) {
        // The exclusive-or inverts each channel: black text gets a white outline, and 0x0000FF
        // gets 0xFFFF00.
        painter.setPen(ToQColor(control.TextColour ^ kColourBits));
        for (const QPointF offset :
             {QPointF(-1, -1), QPointF(-1, 1), QPointF(1, 1), QPointF(1, -1)}) {
            for (const CaptionLine& line : layout.Lines) {
                painter.drawText(line.Box.translated(offset) & layout.Area, kLineFlags, line.Text);
            }
        }
    }
    // The text itself goes on last, over the four diagonally shifted copies that form its outline.
    painter.setPen(ToQColor(control.TextColour));
    for (const CaptionLine& line : layout.Lines) {
        painter.drawText(line.Box, kLineFlags, line.Text);
    }
}

void SkinPainter::FillNearWhite(const SkinRect& r, SkinColour colour) {
    // The limits are cut to the picture because PixelColour and SetPixelColour do not check
    // coordinates.
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, work_.height()); ++y) {
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, work_.width()); ++x) {
            const SkinColour c = PixelColour(work_, x, y);
            // Each channel must exceed 224: (225,225,225) is recoloured, (255,255,224) is kept.
            if (RedOf(c) > kNearWhite && GreenOf(c) > kNearWhite && BlueOf(c) > kNearWhite) {
                SetPixelColour(work_, x, y, colour);
            }
        }
    }
}

void SkinPainter::DrawLinkedPicture(const SkinControl& control) {
    if (control.LinkedRect.Empty()) {
        return;
    }
    const SkinArea& main = control.MainArea;
    const QImage* own = &control.OwnNormal;
    SkinLook look = SkinLook::Normal;
    // The own picture and the skin look are chosen together, so a control without its own picture
    // for a state falls back to the skin's look for that same state. A disabled control that is
    // not checked uses Normal.
    if (control.Checked || (control.Enabled && main.Hover && main.Down)) {
        own = &control.OwnDown;
        look = SkinLook::Down;
    } else if (control.Enabled && main.Hover) {
        own = &control.OwnOver;
        look = SkinLook::Over;
    }
    if (own->isNull()) {
        Copy(look, control.LinkedRect);
    } else if (!control.OwnMask.isNull()) {
        // With a mask, white is looked for in the mask and not in the picture, so white parts of
        // the picture itself can still be drawn.
        CopyKeyed(work_, *own, control.LinkedRect, kSkinWhite, &control.OwnMask);
    } else {
        // An own picture is drawn from its top-left corner.
        CopyKeyed(work_, *own, control.LinkedRect, kNoKeyColour);
    }
}

}  // namespace vantrel
