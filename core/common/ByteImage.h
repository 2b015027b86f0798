#pragma once

// Little-endian field access on fixed-size byte images. Records are held as byte arrays and
// read or written field by field, so their layout never depends on the compiler's packing.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel {

template <std::size_t N>
uint16_t ReadLe16(const std::array<uint8_t, N>& image, std::size_t offset) {
    return static_cast<uint16_t>(image.at(offset) | (image.at(offset + 1) << 8));
}

template <std::size_t N>
void WriteLe16(std::array<uint8_t, N>& image, std::size_t offset, uint16_t value) {
    image.at(offset) = static_cast<uint8_t>(value & 0xFF);
    image.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

template <std::size_t N>
int32_t ReadLe32(const std::array<uint8_t, N>& image, std::size_t offset) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(image.at(offset + i)) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

template <std::size_t N>
void WriteLe32(std::array<uint8_t, N>& image, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        image.at(offset + i) = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
    }
}

// The checksum of profiles and of the macro library: a seed plus every byte of the first
// `count`, modulo 65536.
constexpr uint16_t kRecordChecksumSeed = 0x3851;

template <std::size_t N>
uint16_t SeededByteSum(const std::array<uint8_t, N>& image, std::size_t count) {
    uint32_t sum = kRecordChecksumSeed;
    for (std::size_t i = 0; i < count; ++i) {
        sum += image.at(i);
    }
    return static_cast<uint16_t>(sum);
}

}  // namespace vantrel
