/*
 * Gives a QImage pixels from an anonymous mapping populated up front, and unmaps them through the
 * image's cleanup function.
 */
#include <sys/mman.h>

#include <cstring>

#include "skin/PictureFormat.h"
#include "skin/PictureMemory.h"

namespace vantrel {

namespace {

// Each mapping starts with its own length, ahead of the pixels.
constexpr std::size_t kMappingHeader = 64;

void UnmapPicture(void* mapping) {
    std::size_t length = 0;
    std::memcpy(&length, mapping, sizeof length);
    ::munmap(mapping, length);
}

}  // namespace

QImage AllocatePicture(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const auto stride = static_cast<qsizetype>(BgrStride(static_cast<std::size_t>(width)));
    // A width of 5 needs 15 bytes, padded to a stride of 16; two rows then take 64 + 32 = 96
    // bytes.
    const std::size_t length = kMappingHeader + static_cast<std::size_t>(stride) * height;
    void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapping == MAP_FAILED) {
        return QImage(width, height, QImage::Format_BGR888);
    }
    // munmap needs the length, and the cleanup function is given just the mapping's address.
    std::memcpy(mapping, &length, sizeof length);
    return QImage(static_cast<uchar*>(mapping) + kMappingHeader, width, height, stride,
                  QImage::Format_BGR888, &UnmapPicture, mapping);
}

}  // namespace vantrel
