#include "skin/SkinMask.h"

#include "skin/SkinPicture.h"

namespace vantrel {

std::vector<QRect> MaskRuns(const QImage& mask, SkinColour key, int displayDepth) {
    std::vector<QRect> runs;
    if (mask.isNull()) {
        return runs;
    }
    // At 16 bits a colour keeps only the top 5, 6 and 5 bits of red, green and blue.
    auto reduce = [displayDepth](SkinColour c) {
        constexpr SkinColour k565 = 0xF8 | (0xFC << 8) | (0xF8 << 16);
        return displayDepth == 16 ? (c & k565) : c;
    };
    const SkinColour reducedKey = reduce(key);
    const QImage pixels = mask.convertToFormat(QImage::Format_BGR888);
    runs.reserve(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        int start = -1;
        for (int x = 0; x < pixels.width(); ++x) {
            const bool transparent = reduce(PixelColour(pixels, x, y)) == reducedKey;
            if (start < 0 && !transparent) {
                start = x;
            } else if (start >= 0 && transparent) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
        if (start >= 0) {
            runs.emplace_back(start, y, pixels.width() - start, 1);
        }
    }
    return runs;
}

}  // namespace vantrel
