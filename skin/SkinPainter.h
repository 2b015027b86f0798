#pragma once

// Draws controls into a skin's composed picture (Work) from the skin's looks: what every kind
// of control draws with.

#include <QImage>

#include "skin/SkinLooks.h"
#include "skin/controls/ControlKind.h"

namespace vantrel {

struct SkinControl;

class SkinPainter {
public:
    SkinPainter(QImage& work, const SkinLooks& looks) : work_(work), looks_(looks) {}

    QImage& Work() { return work_; }
    const QImage& Normal() const { return looks_.Normal; }
    const QImage& Over() const { return looks_.Over.Get(); }
    const QImage& Down() const { return looks_.Down.Get(); }
    const QImage& Disable() const { return looks_.Disable.Get(); }

    // Copies the rectangle of a picture into Work.
    void Copy(const QImage& from, const SkinRect& rect);
    // Copies an area in the look of the control's state.
    void CopyArea(const SkinControl& control, const SkinArea& area);
    // The slider thumb, its key colour left out.
    void DrawThumb(const SkinRect& rect);
    void DrawLine(SkinPoint from, SkinPoint to, SkinColour colour, int width);
    void DrawCaption(const SkinControl& control, const CaptionPlacement& placement);
    // Pixels brighter than near-white in every channel take the colour.
    void FillNearWhite(const SkinRect& rect, SkinColour colour);
    // The control's own pictures, or the skin's looks, in its linked rectangle.
    void DrawLinkedPicture(const SkinControl& control);

private:
    const QImage* StatePicture(const SkinControl& control, const SkinArea& area) const;

    QImage& work_;
    const SkinLooks& looks_;
};

}  // namespace vantrel
