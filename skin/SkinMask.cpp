/*
 * Turns a mask picture into the rectangles of a window outline. MaskRuns converts the picture to
 * BGR888 and scans it row by row, asking KeyTest whether each pixel matches the key; every
 * unbroken stretch that does not becomes a rectangle one pixel high. Rectangles come out top to
 * bottom, left to right, and are not merged across rows.
 */
#include "skin/SkinMask.h"

#include "skin/PictureFormat.h"

namespace vantrel {

namespace {

// At 16 bits a colour keeps only the top 5, 6 and 5 bits of red, green and blue.
constexpr uint8_t kHigh5Bits = 0xF8;
constexpr uint8_t kHigh6Bits = 0xFC;
constexpr uint8_t kAllBits = 0xFF;
constexpr int kReducedDepth = 16;

// The key as the bytes of a BGR888 pixel, compared at the display's precision.
struct KeyTest {
    uint8_t Mask[kBytesPerPixel];
    uint8_t Key[kBytesPerPixel];

    // The key is masked once here, so Transparent has to mask only the pixel. At depth 16 a red of
    // 0xFB matches a key red of 0xFF, as both reduce to 0xF8.
    KeyTest(SkinColour key, int displayDepth) {
        const bool reduced = displayDepth == kReducedDepth;
        Mask[kRed] = Mask[kBlue] = reduced ? kHigh5Bits : kAllBits;
        Mask[kGreen] = reduced ? kHigh6Bits : kAllBits;
        Key[kRed] = RedOf(key) & Mask[kRed];
        Key[kGreen] = GreenOf(key) & Mask[kGreen];
        Key[kBlue] = BlueOf(key) & Mask[kBlue];
    }
    bool Transparent(const uchar* p) const {
        return (p[0] & Mask[0]) == Key[0] && (p[1] & Mask[1]) == Key[1] &&
               (p[2] & Mask[2]) == Key[2];
    }
};

}  // namespace

std::vector<QRect> MaskRuns(const QImage& mask, SkinColour key, int displayDepth) {
    std::vector<QRect> runs;
    if (mask.isNull()) {
        return runs;
    }
    const KeyTest test(key, displayDepth);
    const QImage pixels = mask.convertToFormat(QImage::Format_BGR888);
    const int width = pixels.width();
    runs.reserve(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        int x = 0;
        while (x < width) {
            while (x < width && test.Transparent(row + x * kBytesPerPixel)) {
                ++x;
            }
            const int start = x;
            while (x < width && !test.Transparent(row + x * kBytesPerPixel)) {
                ++x;
            }
            // Key pixels at the end of a row leave start equal to width, which must not add an
            // empty run.
            if (x > start) {
                runs.emplace_back(start, y, x - start, 1);
            }
        }
    }
    return runs;
}

}  // namespace vantrel
