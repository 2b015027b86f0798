/*
 * Loads skin pictures and copies pixels between them. LoadSkinPicture chooses a decoder by file
 * name and converts the result to BGR888, the layout that the pixel accessors and copy routines
 * step through. CopyRect copies whole rows at the same position in both pictures; CopyKeyed tests
 * single pixels, but hands over to CopyRows when there is neither a mask nor a key. The copy
 * routines convert nothing, so their pictures must already be BGR888.
 */
#include "skin/SkinPicture.h"

#include <algorithm>
#include <cstring>

#include "core/common/FileIo.h"
#include "skin/BitmapDecoder.h"
#include "skin/JpegDecoder.h"
#include "skin/PictureFormat.h"

namespace vantrel {

QImage LoadSkinPicture(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as not a regular file instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return {};
    }
    QImage picture;
    if (IsJpegName(path)) {
        if (const auto data = ReadFileBytes(path, kMaxPictureBytes)) {
            picture = DecodeJpeg(*data);
        }
    } else {
        picture = LoadBitmapPicture(path);
    }
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return {};
    }
    return picture.convertToFormat(QImage::Format_BGR888);
}

QImage LoadBitmapPicture(const std::filesystem::path& path) {
    // The format is named to Qt explicitly, so the file's extension does not matter.
    QImage picture = ReadBgrBitmap(path);
    // Other depths and compressed bitmaps are rare enough to pay for Qt's general reader.
    return picture.isNull() ? QImage(QString::fromStdString(path.string()), "BMP") : picture;
}

SkinColour PixelColour(const QImage& picture, int x, int y) {
    const uchar* p = picture.constScanLine(y) + x * kBytesPerPixel;
    return ColourOf(p[kRed], p[kGreen], p[kBlue]);
}

void SetPixelColour(QImage& picture, int x, int y, SkinColour colour) {
    // scanLine detaches shared image data first, so writing here does not change other QImage
    // copies.
    uchar* p = picture.scanLine(y) + x * kBytesPerPixel;
    p[kRed] = RedOf(colour);
    p[kGreen] = GreenOf(colour);
    p[kBlue] = BlueOf(colour);
}

namespace {

// The part of rect inside a picture of the given size.
SkinRect Clip(const SkinRect& r, int width, int height) {
    // Without overlap the edges cross: left 10 to right 20 in a width of 5 gives 10 and 5. Callers
    // must test Empty before using the width.
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width),
            std::min(r.Bottom, height)};
}

// Whole rows of rect from the source at (sourceX, sourceY), clipped to both pictures.
void CopyRows(QImage& destination, const QImage& source, const SkinRect& rect, int sourceX,
              int sourceY) {
    // The last bound is the destination column where source column 0 falls, which keeps the source
    // column from going negative.
    const int left = std::max({rect.Left, 0, rect.Left - sourceX});
    // The last bound is where the source runs out: a source 20 wide, read from column 0 for a
    // rectangle starting at 10, ends at 30.
    const int right =
        std::min({rect.Right, destination.width(), rect.Left + source.width() - sourceX});
    if (right <= left) {
        return;
    }
    // The check above must come first, since a negative width would turn into a huge size here.
    const std::size_t bytes = static_cast<std::size_t>(right - left) * kBytesPerPixel;
    for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, destination.height()); ++y) {
        const int sy = sourceY + (y - rect.Top);
        if (sy < 0 || sy >= source.height()) {
            continue;
        }
        // The source column moves by as much as the left edge was cut: a rectangle starting at -5
        // with sourceX 0 is drawn from column 0 and read from column 5.
        const int sx = sourceX + (left - rect.Left);
        std::memcpy(destination.scanLine(y) + left * kBytesPerPixel,
                    source.constScanLine(sy) + sx * kBytesPerPixel, bytes);
    }
}

}  // namespace

void CopyRect(QImage& destination, const QImage& source, const SkinRect& rect) {
    if (destination.isNull() || source.isNull()) {
        return;
    }
    // One rectangle addresses both pictures, so it is clipped to each in turn.
    const SkinRect r = Clip(Clip(rect, destination.width(), destination.height()), source.width(),
                            source.height());
    if (r.Empty()) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(r.Width()) * kBytesPerPixel;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::memcpy(destination.scanLine(y) + r.Left * kBytesPerPixel,
                    source.constScanLine(y) + r.Left * kBytesPerPixel, bytes);
    }
}

void CopyKeyed(QImage& destination, const QImage& source, const SkinRect& rect, SkinColour key,
               const QImage* mask) {
    if (destination.isNull() || source.isNull() || rect.Empty() || (mask && mask->isNull())) {
        return;
    }
    const bool sameSize = source.size() == destination.size();
    // A thumb of 20 by 20 drawn at (50,40) in a picture of 300 by 100 is read from its pixel
    // (0,0); a source of 300 by 100 would be read from (50,40).
    const int sourceX = sameSize ? rect.Left : 0;
    const int sourceY = sameSize ? rect.Top : 0;
    if (mask == nullptr && key == kNoKeyColour) {
        CopyRows(destination, source, rect, sourceX, sourceY);
        return;
    }
    for (int dy = 0; dy < rect.Height(); ++dy) {
        const int y = rect.Top + dy;
        const int sy = sourceY + dy;
        // Pixel access has no bounds checks, so rows and columns outside either picture are
        // skipped here.
        if (y < 0 || y >= destination.height() || sy < 0 || sy >= source.height()) {
            continue;
        }
        for (int dx = 0; dx < rect.Width(); ++dx) {
            const int x = rect.Left + dx;
            const int sx = sourceX + dx;
            if (x < 0 || x >= destination.width() || sx < 0 || sx >= source.width()) {
                continue;
            }
            if (mask != nullptr) {
                // Pixels the mask does not reach are left out too, and the size test has to come
                // before the mask is read.
                if (dx >= mask->width() || dy >= mask->height() ||
                    PixelColour(*mask, dx, dy) == key) {
                    continue;
                }
            } else if (PixelColour(source, sx, sy) == key) {
                continue;
            }
            SetPixelColour(destination, x, y, PixelColour(source, sx, sy));
        }
    }
}

}  // namespace vantrel
