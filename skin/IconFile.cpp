/*
 * Turns the bytes of a Windows icon file into ARGB32 images, in directory order. ReadIconFile
 * loads the file within a size limit; DecodeIconFile checks the directory, then hands the bytes of
 * each acceptable entry to DecodeImage, which picks the PNG or the bitmap path by signature. A
 * damaged directory gives an empty list, while a damaged entry is skipped and the rest still
 * decoded. The small readers and pixel helpers check no bounds themselves: they rely on the size
 * checks made before them, above all those in LayOut.
 */
#include "skin/IconFile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "skin/PictureFile.h"

namespace vantrel {

namespace {

using Bytes = std::span<const uint8_t>;

// A PNG image stands in an entry whole; its header's size is checked before decoding.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Offsets from the start of the PNG: 8 bytes of signature and 4 of chunk length come before the
// chunk's type.
constexpr std::size_t kPngChunkType = 12, kPngWidth = 16, kPngHeight = 20, kPngHeaderEnd = 24;
constexpr std::array<uint8_t, 4> kPngHeaderChunk = {'I', 'H', 'D', 'R'};

constexpr int kRowAlignBits = 32, kByteBits = 8;
constexpr int kMaxPaletteBits = 8;
constexpr QRgb kTransparent = 0;
constexpr QRgb kOpaque = 0xFF000000;

// The caller makes sure that the bytes read lie inside b; this holds for the two readers below as
// well.
uint16_t Le16(Bytes b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t Le32(Bytes b, std::size_t at) {
    // The top byte is widened to unsigned before the shift: 0x80 or more shifted by 24 would not
    // fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t Be32(Bytes b, std::size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// A directory entry keeps a side in one byte, so the largest side does not fit and is stored as 0.
int Side(uint8_t stored) {
    return stored == 0 ? kMaxIconSide : stored;
}

// Rows of a bitmap are padded to whole 32-bit words.
uint64_t Stride(int width, int bits) {
    // Rounds up to whole words: 5 pixels of 24 bits are 120 bits, which take 4 words or 16 bytes.
    return (static_cast<uint64_t>(width) * bits + kRowAlignBits - 1) / kRowAlignBits *
           (kRowAlignBits / kByteBits);
}

// The directory's size is not passed in: the PNG's own header decides, as long as neither side is
// 0 or above kMaxIconSide.
QImage DecodePng(Bytes data) {
    if (data.size() < kPngHeaderEnd ||
        !std::equal(kPngHeaderChunk.begin(), kPngHeaderChunk.end(), &data[kPngChunkType])) {
        return {};
    }
    const uint32_t width = Be32(data, kPngWidth), height = Be32(data, kPngHeight);
    if (width == 0 || height == 0 || width > kMaxIconSide || height > kMaxIconSide) {
        return {};
    }
    const QImage image = QImage::fromData(data.data(), static_cast<int>(data.size()), "PNG");
    // The decoded picture must have the size that was checked, or the limit above would not cover
    // it.
    if (image.isNull() || image.width() != static_cast<int>(width) ||
        image.height() != static_cast<int>(height)) {
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Where the parts of a bitmap image lie in its entry's bytes.
struct BitmapLayout {
    // Palette, Pixels and Mask are byte offsets into the entry, the strides are bytes per row, and
    // PaletteCount is a number of colours. The parts follow one another in that order.
    int Width = 0, Height = 0, Bits = 0;
    uint64_t Palette = 0, PaletteCount = 0, Pixels = 0, PixelStride = 0, Mask = 0, MaskStride = 0;
};

bool SupportedBits(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Empty when the header claims more colours than the bits can index. A stored 0 means a full
// palette: 16 colours at 4 bits. Above 8 bits the count is 0 whatever the header says.
std::optional<uint64_t> PaletteCount(Bytes data, int bits) {
    if (bits > kMaxPaletteBits) {
        return 0;
    }
    const uint32_t used = Le32(data, IconBitmapHeader::kColoursUsed);
    const uint32_t most = 1U << bits;
    if (used > most) {
        return std::nullopt;
    }
    return used == 0 ? most : used;
}

// Checks the header against the directory's size and every part against the entry's bytes.
std::optional<BitmapLayout> LayOut(Bytes data, int width, int height) {
    using H = IconBitmapHeader;
    // Comes first, since the header fields below are read without further checks.
    if (data.size() < H::kMinSize) {
        return std::nullopt;
    }
    BitmapLayout l{.Width = width, .Height = height, .Bits = Le16(data, H::kBitCount)};
    const uint32_t headerSize = Le32(data, H::kHeaderSize);
    const auto palette = PaletteCount(data, l.Bits);
    // The header's height counts the colour rows and the mask rows together, hence twice the
    // directory's height. A negative, top-down height fails the same comparison.
    if (headerSize < H::kMinSize || headerSize > data.size() ||
        static_cast<int32_t>(Le32(data, H::kWidth)) != width ||
        static_cast<int32_t>(Le32(data, H::kHeight)) != 2 * height || !SupportedBits(l.Bits) ||
        Le32(data, H::kCompression) != H::kUncompressed || !palette) {
        return std::nullopt;
    }
    l.Palette = headerSize;
    l.PaletteCount = *palette;
    l.Pixels = l.Palette + l.PaletteCount * H::kPaletteEntry;
    l.PixelStride = Stride(width, l.Bits);
    l.Mask = l.Pixels + l.PixelStride * static_cast<uint64_t>(height);
    l.MaskStride = Stride(width, 1);
    // The mask is the last part, so its end bounds all the others. A 32 by 32 image of 4 bits with
    // a 40-byte header and 16 four-byte colours has its pixels at 104, its mask at 616 and needs
    // 744 bytes.
    if (l.Mask + l.MaskStride * static_cast<uint64_t>(height) > data.size()) {
        return std::nullopt;
    }
    return l;
}

// An index past a short palette shows black, as the system's own drawing does.
QRgb PaletteColour(Bytes data, const BitmapLayout& l, uint32_t index) {
    if (index >= l.PaletteCount) {
        return kOpaque;
    }
    const std::size_t at = l.Palette + index * IconBitmapHeader::kPaletteEntry;
    // Colours are stored blue, green, red; the entry's fourth byte is not read, and qRgb makes the
    // colour opaque.
    return qRgb(data[at + 2], data[at + 1], data[at]);
}

QRgb Pixel(Bytes data, const BitmapLayout& l, const uint8_t* row, int x) {
    switch (l.Bits) {
        case 32:
            return qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
        case 24:
            return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        default: {
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 starts at
            // bit 8 and takes the high half of byte 1 (shift 4), x = 3 the low half (shift 0).
            const int bit = x * l.Bits;
            const int shift = kByteBits - l.Bits - bit % kByteBits;
            const uint32_t index = (row[bit / kByteBits] >> shift) & ((1U << l.Bits) - 1);
            return PaletteColour(data, l, index);
        }
    }
}

bool Masked(const uint8_t* maskRow, int x) {
    // One bit a pixel, leftmost highest: x = 10 is read from byte 1 with a shift of 5.
    return ((maskRow[x / kByteBits] >> (kByteBits - 1 - x % kByteBits)) & 1) != 0;
}

// Rows are stored bottom up. Returns whether any pixel carries an alpha of its own.
bool FillColours(Bytes data, const BitmapLayout& l, QImage& image) {
    bool anyAlpha = false;
    for (int y = 0; y < l.Height; ++y) {
        const uint8_t* row = data.data() + l.Pixels + (l.Height - 1 - y) * l.PixelStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < l.Width; ++x) {
            out[x] = Pixel(data, l, row, x);
            // Colours of 24 bits or fewer come out opaque, so this tells something only for 32-bit
            // images.
            anyAlpha = anyAlpha || qAlpha(out[x]) != 0;
        }
    }
    return anyAlpha;
}

void ApplyMask(Bytes data, const BitmapLayout& l, QImage& image) {
    for (int y = 0; y < l.Height; ++y) {
        const uint8_t* mask = data.data() + l.Mask + (l.Height - 1 - y) * l.MaskStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < l.Width; ++x) {
            // The colour's alpha is forced to opaque, because a 32-bit image that gets here has 0
            // in all its pixels and would stay invisible.
            out[x] = Masked(mask, x) ? kTransparent : out[x] | kOpaque;
        }
    }
}

// FillColours stands first in the condition below because it also fills the image: it must run for
// any depth, and before ApplyMask, which works on the colours already there.
QImage DecodeBitmap(Bytes data, int width, int height) {
    const std::optional<BitmapLayout> layout = LayOut(data, width, height);
    if (!layout) {
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    // A 32-bit image with no alpha at all was written before icons had alpha: its mask holds
    // the transparency, as for fewer bits.
    if (!FillColours(data, *layout, image) || layout->Bits != 32) {
        ApplyMask(data, *layout, image);
    }
    // A 32-bit image with some alpha arrives here with its mask unused, though LayOut still
    // requires the mask's bytes to be present.
    return image;
}

QImage DecodeImage(Bytes data, int width, int height) {
    if (data.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin())) {
        return DecodePng(data);
    }
    return DecodeBitmap(data, width, height);
}

// End is one past the last byte, so 100 to 200 and 200 to 300 do not overlap.
struct Extent {
    uint64_t Begin, End;
    bool Overlaps(const Extent& other) const { return Begin < other.End && other.Begin < End; }
};

}  // namespace

std::vector<QImage> DecodeIconFile(std::span<const uint8_t> bytes) {
    using D = IconDirectory;
    if (bytes.size() < D::kSize || Le16(bytes, D::kReserved) != 0 ||
        Le16(bytes, D::kType) != D::kIconType) {
        return {};
    }
    const std::size_t count = Le16(bytes, D::kCount);
    // The whole directory must be present before any entry is read; image data may start only
    // after it.
    const uint64_t directoryEnd = D::kSize + count * IconEntry::kSize;
    if (count == 0 || count > D::kMaxEntries || directoryEnd > bytes.size()) {
        return {};
    }
    std::vector<QImage> images;
    std::vector<Extent> taken;
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes entry = bytes.subspan(D::kSize + i * IconEntry::kSize, IconEntry::kSize);
        const uint64_t offset = Le32(entry, IconEntry::kDataOffset);
        // Added in 64 bits, so a large offset and size cannot wrap round to a small end that would
        // pass the check.
        const Extent extent{offset, offset + Le32(entry, IconEntry::kDataSize)};
        // Data inside the directory or shared with another image was not written by an icon
        // writer: such an entry is taken for damaged.
        if (extent.Begin < directoryEnd || extent.End <= extent.Begin ||
            extent.End > bytes.size() ||
            std::any_of(taken.begin(), taken.end(), [&](auto& t) { return t.Overlaps(extent); })) {
            continue;
        }
        // Claimed before decoding: an image that then fails still keeps later entries off its
        // bytes, and of two that overlap the first in the directory wins.
        taken.push_back(extent);
        QImage image = DecodeImage(bytes.subspan(extent.Begin, extent.End - extent.Begin),
                                   Side(entry[IconEntry::kWidth]), Side(entry[IconEntry::kHeight]));
        if (!image.isNull()) {
            images.push_back(std::move(image));
        }
    }
    return images;
}

std::vector<QImage> ReadIconFile(const std::filesystem::path& path) {
    const PictureFile file(path);
    const std::optional<uint64_t> size = file.Size();
    // The limit is checked before the buffer is allocated, so an oversized file costs no memory.
    if (!file.IsOpen() || !size || *size > kMaxIconFileBytes) {
        return {};
    }
    std::vector<uint8_t> bytes(*size);
    if (!file.ReadAt(0, bytes.data(), bytes.size())) {
        return {};
    }
    return DecodeIconFile(bytes);
}

}  // namespace vantrel
