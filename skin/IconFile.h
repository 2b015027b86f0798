#pragma once

// Windows icon files (.ico), read by the program itself: Qt reads them through an image plug-in,
// and looking for plug-ins costs the start-up a scan of their folder and the loading of several.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vantrel {

// The directory at the start of the file: a header, then one entry per image.
struct IconDirectory {
    static constexpr std::size_t kReserved = 0, kType = 2, kCount = 4, kSize = 6;
    static constexpr uint16_t kIconType = 1;
    // Far more than any icon holds; bounds the work a hostile directory can ask for.
    static constexpr std::size_t kMaxEntries = 64;
};

struct IconEntry {
    static constexpr std::size_t kWidth = 0, kHeight = 1, kDataSize = 8, kDataOffset = 12,
                                 kSize = 16;
};

// An image stored as a Windows bitmap without its file header: its height counts the colour
// rows and the transparency mask's rows below them.
struct IconBitmapHeader {
    static constexpr std::size_t kHeaderSize = 0, kWidth = 4, kHeight = 8, kBitCount = 14,
                                 kCompression = 16, kColoursUsed = 32, kMinSize = 40;
    static constexpr uint32_t kUncompressed = 0;
    static constexpr std::size_t kPaletteEntry = 4;
};

// The directory's size bytes say 1..255, and 0 for 256.
inline constexpr int kMaxIconSide = 256;
inline constexpr uint64_t kMaxIconFileBytes = 8 * 1024 * 1024;

// Each usable image of an icon file's bytes, in directory order, as ARGB32. An entry that is
// damaged in any way gives no image; the rest still do.
std::vector<QImage> DecodeIconFile(std::span<const uint8_t> bytes);
// The same for a file; nothing when it cannot be read or is larger than an icon file can be.
std::vector<QImage> ReadIconFile(const std::filesystem::path& path);

}  // namespace vantrel
