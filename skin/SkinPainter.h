#pragma once

// Draws controls into a skin's composed picture (Work) from the skin's looks: what every kind
// of control draws with.

#include <QImage>
#include <optional>

#include "skin/SkinLooks.h"
#include "skin/controls/ControlKind.h"

namespace vantrel {

struct SkinControl;

class SkinPainter {
public:
    SkinPainter(QImage& work, const SkinLooks& looks) : work_(work), looks_(looks) {}

    QImage& Work() { return work_; }
    bool Has(SkinLook look) const { return looks_.Has(look); }

    // Copies the rectangle of a look into Work.
    void Copy(SkinLook look, const SkinRect& rect) { looks_.CopyTo(work_, look, rect); }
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
    std::optional<SkinLook> StateLook(const SkinControl& control, const SkinArea& area) const;

    QImage& work_;
    const SkinLooks& looks_;
};

}  // namespace vantrel
