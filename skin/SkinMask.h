#pragma once

// A skin window's outline, from its mask picture.

#include <QImage>
#include <QRect>
#include <vector>

#include "skin/SkinTypes.h"

namespace vantrel {

// The horizontal runs of the mask's non-key pixels, one row at a time, as the window outline.
// displayDepth is the bits per pixel the comparison is made at (16: 5-6-5 precision).
std::vector<QRect> MaskRuns(const QImage& mask, SkinColour key, int displayDepth);

}  // namespace vantrel
