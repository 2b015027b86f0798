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

void SkinPainter::Copy(const QImage& from, const SkinRect& rect) {
    CopyRect(work_, from, rect);
}

const QImage* SkinPainter::StatePicture(const SkinControl& control, const SkinArea& area) const {
    const QImage* picture = &Normal();
    if (control.Checked) {
        picture = &Down();
    } else if (!control.Enabled) {
        picture = Disable().isNull() ? &Normal() : &Disable();
    } else if (!area.Hover) {
        picture = &Normal();
    } else if (area.Down) {
        picture = &Down();
    } else {
        picture = &Over();
    }
    return picture->isNull() ? nullptr : picture;
}

void SkinPainter::CopyArea(const SkinControl& control, const SkinArea& area) {
    if (const QImage* picture = StatePicture(control, area)) {
        CopyRect(work_, *picture, area.Rect);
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
    const CaptionLayout layout = LayOutCaption(control, placement, painter.font(), &work_);
    painter.setFont(layout.Font);
    constexpr int kLineFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (placement.Outlined) {
        painter.setPen(ToQColor(control.TextColour ^ kColourBits));
        for (const QPointF offset :
             {QPointF(-1, -1), QPointF(-1, 1), QPointF(1, 1), QPointF(1, -1)}) {
            for (const CaptionLine& line : layout.Lines) {
                painter.drawText(line.Box.translated(offset) & layout.Area, kLineFlags, line.Text);
            }
        }
    }
    painter.setPen(ToQColor(control.TextColour));
    for (const CaptionLine& line : layout.Lines) {
        painter.drawText(line.Box, kLineFlags, line.Text);
    }
}

void SkinPainter::FillNearWhite(const SkinRect& r, SkinColour colour) {
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, work_.height()); ++y) {
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, work_.width()); ++x) {
            const SkinColour c = PixelColour(work_, x, y);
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
    auto choose = [](const QImage& own, const QImage& skin) {
        return own.isNull() ? (skin.isNull() ? nullptr : &skin) : &own;
    };
    const QImage* picture = nullptr;
    if (control.Checked) {
        picture = choose(control.OwnDown, Down());
    } else if (!control.Enabled || !main.Hover) {
        picture = choose(control.OwnNormal, Normal());
    } else if (main.Down) {
        picture = choose(control.OwnDown, Down());
    } else {
        picture = choose(control.OwnOver, Over());
    }
    if (picture == nullptr) {
        return;
    }
    const bool own =
        picture == &control.OwnNormal || picture == &control.OwnOver || picture == &control.OwnDown;
    if (own && !control.OwnMask.isNull()) {
        CopyKeyed(work_, *picture, control.LinkedRect, kSkinWhite, &control.OwnMask);
    } else if (own) {
        // An own picture is drawn from its top-left corner.
        CopyKeyed(work_, *picture, control.LinkedRect, kNoKeyColour);
    } else {
        CopyRect(work_, *picture, control.LinkedRect);
    }
}

}  // namespace vantrel
