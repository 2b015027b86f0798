// An icon file as the tray reads it: its directory, then each entry as a bitmap or a PNG image.
// Every image that comes back is read at its corners, so a wrong size shows as a bad access.

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/FuzzQt.h"
#include "fuzz/FuzzScratch.h"
#include "skin/IconFile.h"

using namespace vantrel;

namespace {

const fuzz::FuzzScratch& Scratch() {
    static const fuzz::FuzzScratch scratch;
    return scratch;
}

void Use(const std::vector<QImage>& images) {
    volatile QRgb sink = 0;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() > kMaxIconSide || image.height() > kMaxIconSide) {
            std::abort();  // the reader promised icons no larger than the format allows
        }
        sink = sink ^ image.pixel(0, 0) ^ image.pixel(image.width() - 1, image.height() - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Use(DecodeIconFile(std::span<const uint8_t>(data, size)));
    Use(ReadIconFile(Scratch().Write("icon.ico", data, size)));
    return 0;
}
