#include "skin/SkinLooks.h"

#include "skin/SkinPicture.h"

namespace vantrel {

const CroppedLook& SkinLooks::State(SkinLook look) const {
    switch (look) {
        case SkinLook::Over:
            return Over;
        case SkinLook::Down:
            return Down;
        default:
            return Disable;
    }
}

bool SkinLooks::Has(SkinLook look) const {
    return look == SkinLook::Normal ? !Normal.isNull() : State(look).Exists();
}

void SkinLooks::CopyTo(QImage& destination, SkinLook look, const SkinRect& rect) const {
    if (look == SkinLook::Normal) {
        CopyRect(destination, Normal, rect);
    } else {
        State(look).CopyTo(destination, rect);
    }
}

void SkinLooks::ReleaseStates() {
    Over.Release();
    Down.Release();
    Disable.Release();
}

}  // namespace vantrel
