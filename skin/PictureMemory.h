#pragma once

// A BGR888 picture whose memory is taken in one step rather than page by page as it is first
// written, which on some machines costs more than reading the file; released when the last copy
// goes. The platform's way of taking the memory lives in a file of its own, chosen by the build.

#include <QImage>

namespace vantrel {

QImage AllocatePicture(int width, int height);
// A deep copy made the same way.
QImage CopyPicture(const QImage& picture);

}  // namespace vantrel
