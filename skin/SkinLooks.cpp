/*
 * Maps each look to its cropped picture. Has and CopyTo both go through State, so they agree on
 * which picture a look means.
 */
#include "skin/SkinLooks.h"

#include "skin/SkinPicture.h"

namespace vantrel {

const CroppedLook& SkinLooks::State(SkinLook look) const {
    switch (look) {
        case SkinLook::Normal:
            return Normal;
        case SkinLook::Over:
            return Over;
        case SkinLook::Down:
            return Down;
        // Disable shares the default branch so that every path returns a reference.
        default:
            return Disable;
    }
}

bool SkinLooks::Has(SkinLook look) const {
    return State(look).Exists();
}

void SkinLooks::CopyTo(QImage& destination, SkinLook look, const SkinRect& rect) const {
    State(look).CopyTo(destination, rect);
}

void SkinLooks::Release() {
    Normal.Release();
    Over.Release();
    Down.Release();
    Disable.Release();
}

}  // namespace vantrel
