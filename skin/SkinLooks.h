#pragma once

// The pictures a skin draws its controls from: the normal look, the hovered, pressed and
// disabled looks, and the slider thumb.

#include <QImage>

#include "skin/CroppedLook.h"
#include "skin/SkinTypes.h"

namespace vantrel {

enum class SkinLook { Normal, Over, Down, Disable };

struct SkinLooks {
    CroppedLook Normal, Over, Down, Disable;
    QImage Thumb;
    SkinColour ThumbKey = 0;  // the thumb's transparent colour

    // Whether the skin has a usable picture for the look.
    bool Has(SkinLook look) const;
    // Copies rect of the look into destination at the same position, clipped to both.
    void CopyTo(QImage& destination, SkinLook look, const SkinRect& rect) const;
    void Release();

private:
    const CroppedLook& State(SkinLook look) const;
};

}  // namespace vantrel
