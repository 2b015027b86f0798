#include "skin/SkinLooks.h"

#include "skin/SkinPicture.h"

namespace vantrel {

const QImage& LazyPicture::Get() const {
    if (!loaded_) {
        picture_ = file_.empty() ? QImage() : LoadSkinPicture(file_);
        loaded_ = true;
    }
    return picture_;
}

void LazyPicture::Release() {
    picture_ = QImage();
    loaded_ = false;
}

}  // namespace vantrel
