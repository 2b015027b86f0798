// A picture file as the skin engine reads it: decoded as JPEG by a ".jpg" name, as a Windows
// bitmap by any other, as a bitmap whatever the name, and probed for its size and a few pixels
// without decoding.

#include <QGuiApplication>
#include <QImage>
#include <cstdint>

#include "fuzz/FuzzQt.h"
#include "fuzz/FuzzScratch.h"
#include "skin/PictureMemory.h"
#include "skin/PictureProbe.h"
#include "skin/SkinPicture.h"

using namespace vantrel;

namespace {

const fuzz::FuzzScratch& Scratch() {
    static const fuzz::FuzzScratch scratch;
    return scratch;
}

void Probe(const std::filesystem::path& file) {
    const PictureProbe probe(file);
    const QSize size = probe.Size();
    const int points[][2] = {{0, 0},
                             {size.width() / 2, size.height() / 2},
                             {size.width() - 1, size.height() - 1},
                             {size.width(), 0},
                             {-1, size.height() / 2}};
    volatile SkinColour sink = 0;
    for (const auto& [x, y] : points) {
        sink = sink ^ probe.Colour(x, y).value_or(0);
    }
}

void Use(const QImage& picture) {
    // Pixel access is for BGR888 pictures; a bitmap read as stored may be in another format.
    if (picture.isNull() || picture.format() != QImage::Format_BGR888) {
        return;
    }
    volatile SkinColour sink = PixelColour(picture, 0, 0);
    sink = sink ^ PixelColour(picture, picture.width() - 1, picture.height() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto bitmap = Scratch().Write("picture.bmp", data, size);
    const auto jpeg = Scratch().Write("picture.jpg", data, size);
    const QImage fromJpeg = LoadSkinPicture(jpeg);
    Use(fromJpeg);
    if (fromJpeg.format() == QImage::Format_BGR888) {
        Use(CopyPicture(fromJpeg));
    }
    Use(LoadSkinPicture(bitmap));
    Use(LoadBitmapPicture(bitmap));
    Probe(bitmap);
    Probe(jpeg);
    return 0;
}
