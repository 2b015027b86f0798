#include "skin/SkinPicture.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/common/FileIo.h"

namespace vantrel {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kBlue = 0, kGreen = 1, kRed = 2;
constexpr std::size_t kMaxPictureBytes = 64u << 20;

struct JpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->Jump, 1);
}

// Decoded at best quality into blue-green-red rows.
QImage DecodeJpeg(const std::vector<uint8_t>& data) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJpegError;
    QImage picture;  // declared before setjmp so that a longjmp leaves it valid
    if (setjmp(error.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                     QImage::Format_BGR888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

uint32_t Le32(const std::vector<uint8_t>& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Uncompressed 24-bit bitmaps hold blue-green-red rows already: copied straight in, which is
// several times faster than a general decode. Anything else is left to QImage.
QImage DecodeBgrBitmap(const std::vector<uint8_t>& d) {
    constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kPixelOffset = 10, kWidth = 18,
                          kHeight = 22, kPlanesBits = 28, kCompression = 30;
    if (d.size() < kFileHeader + kInfoHeader || d[0] != 'B' || d[1] != 'M' ||
        Le32(d, kFileHeader) < kInfoHeader || (d[kPlanesBits] | (d[kPlanesBits + 1] << 8)) != 24 ||
        Le32(d, kCompression) != 0) {
        return {};
    }
    const auto width = static_cast<int32_t>(Le32(d, kWidth));
    const auto height = static_cast<int32_t>(Le32(d, kHeight));
    const bool bottomUp = height > 0;
    const int rows = bottomUp ? height : -height;
    const std::size_t stride =
        (static_cast<std::size_t>(width) * kBytesPerPixel + 3) & ~std::size_t{3};
    const std::size_t offset = Le32(d, kPixelOffset);
    if (width <= 0 || rows <= 0 || offset + stride * static_cast<std::size_t>(rows) > d.size()) {
        return {};
    }
    QImage picture(width, rows, QImage::Format_BGR888);
    for (int y = 0; y < rows; ++y) {
        const std::size_t source =
            offset + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        std::memcpy(picture.scanLine(y), d.data() + source,
                    static_cast<std::size_t>(width) * kBytesPerPixel);
    }
    return picture;
}

bool IsJpegName(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

QImage LoadSkinPicture(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return {};
    }
    QImage picture;
    if (IsJpegName(path)) {
        if (const auto data = ReadFileBytes(path, kMaxPictureBytes)) {
            picture = DecodeJpeg(*data);
        }
    } else {
        if (const auto data = ReadFileBytes(path, kMaxPictureBytes)) {
            picture = DecodeBgrBitmap(*data);
        }
        if (picture.isNull()) {
            picture = QImage(QString::fromStdString(path.string()), "BMP");
        }
    }
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return {};
    }
    return picture.convertToFormat(QImage::Format_BGR888);
}

SkinColour PixelColour(const QImage& picture, int x, int y) {
    const uchar* p = picture.constScanLine(y) + x * kBytesPerPixel;
    return ColourOf(p[kRed], p[kGreen], p[kBlue]);
}

void SetPixelColour(QImage& picture, int x, int y, SkinColour colour) {
    uchar* p = picture.scanLine(y) + x * kBytesPerPixel;
    p[kRed] = RedOf(colour);
    p[kGreen] = GreenOf(colour);
    p[kBlue] = BlueOf(colour);
}

namespace {

// The part of rect inside a picture of the given size.
SkinRect Clip(const SkinRect& r, int width, int height) {
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width),
            std::min(r.Bottom, height)};
}

// Whole rows of rect from the source at (sourceX, sourceY), clipped to both pictures.
void CopyRows(QImage& destination, const QImage& source, const SkinRect& rect, int sourceX,
              int sourceY) {
    const int left = std::max({rect.Left, 0, rect.Left - sourceX});
    const int right =
        std::min({rect.Right, destination.width(), rect.Left + source.width() - sourceX});
    if (right <= left) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(right - left) * kBytesPerPixel;
    for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, destination.height()); ++y) {
        const int sy = sourceY + (y - rect.Top);
        if (sy < 0 || sy >= source.height()) {
            continue;
        }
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
    const int sourceX = sameSize ? rect.Left : 0;
    const int sourceY = sameSize ? rect.Top : 0;
    if (mask == nullptr && key == kNoKeyColour) {
        CopyRows(destination, source, rect, sourceX, sourceY);
        return;
    }
    for (int dy = 0; dy < rect.Height(); ++dy) {
        const int y = rect.Top + dy;
        const int sy = sourceY + dy;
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
