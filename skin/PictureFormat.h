#pragma once

// How the skin keeps a picture in memory and in a plain bitmap file: rows of blue, green and
// red bytes, each row padded to four bytes.

#include <cstddef>

namespace vantrel {

constexpr int kBytesPerPixel = 3;
constexpr int kBlue = 0, kGreen = 1, kRed = 2;
// Larger pictures are refused before any memory is taken for them.
constexpr std::size_t kMaxPictureBytes = 64u << 20;

constexpr std::size_t kRowAlignment = 4;

constexpr std::size_t BgrStride(std::size_t width) {
    return (width * kBytesPerPixel + kRowAlignment - 1) & ~(kRowAlignment - 1);
}

}  // namespace vantrel
