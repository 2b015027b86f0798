/*
 * Copies a BGR888 picture, row padding included, as one block into memory from AllocatePicture;
 * null pictures and other formats go through QImage's own copy.
 */
#include "skin/PictureMemory.h"

#include <cstring>

namespace vantrel {

QImage CopyPicture(const QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_BGR888) {
        return picture.copy();
    }
    QImage copy = AllocatePicture(picture.width(), picture.height());
    // One block copy needs equal strides. A null result from AllocatePicture has a stride of 0 and
    // so lands here too.
    if (copy.bytesPerLine() != picture.bytesPerLine()) {
        return picture.copy();
    }
    std::memcpy(copy.bits(), picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
    copy.setDotsPerMeterX(picture.dotsPerMeterX());
    copy.setDotsPerMeterY(picture.dotsPerMeterY());
    return copy;
}

}  // namespace vantrel
