#pragma once

// The two headers of a Windows bitmap, as far as a 24-bit uncompressed one needs them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "skin/PictureFile.h"
#include "skin/PictureFormat.h"

namespace vantrel {

struct BitmapHeader {
    static constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kPixelOffset = 10, kWidth = 18,
                                 kHeight = 22, kBitCount = 28, kCompression = 30;
    static constexpr std::size_t kSize = kFileHeader + kInfoHeader;
    static constexpr int kBitsPerPixel = 24;
    static constexpr uint32_t kUncompressed = 0;
    std::array<uint8_t, kSize> Bytes;

    static uint32_t Le32(const uint8_t* d) {
        return d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
    }

    // Reads the headers from the start of file: false when it is too short for them.
    bool ReadFrom(const PictureFile& file) { return file.ReadAt(0, Bytes.data(), Bytes.size()); }

    bool IsPlainBgr() const {
        const uint16_t bits = Bytes[kBitCount] | (Bytes[kBitCount + 1] << 8);
        return Bytes[0] == 'B' && Bytes[1] == 'M' && Le32(&Bytes[kFileHeader]) >= kInfoHeader &&
               bits == kBitsPerPixel && Le32(&Bytes[kCompression]) == kUncompressed;
    }
    int32_t Width() const { return static_cast<int32_t>(Le32(&Bytes[kWidth])); }
    int32_t Height() const { return static_cast<int32_t>(Le32(&Bytes[kHeight])); }
    uint64_t PixelOffset() const { return Le32(&Bytes[kPixelOffset]); }

    // A positive height stores the rows bottom up, a negative one top down.
    bool BottomUp() const { return Height() > 0; }
    int64_t Rows() const { return BottomUp() ? Height() : -static_cast<int64_t>(Height()); }
    // Bytes a row takes in the file; 0 for a width below one.
    std::size_t Stride() const {
        return Width() > 0 ? BgrStride(static_cast<std::size_t>(Width())) : 0;
    }
};

}  // namespace vantrel
