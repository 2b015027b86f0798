#include "skin/BitmapDecoder.h"

#include <vector>

#include "skin/BitmapHeader.h"
#include "skin/PictureMemory.h"

namespace vantrel {

// A plain bitmap holds blue-green-red rows padded to four bytes, exactly as the image keeps
// them: each row is read from the file straight into its place in the image.
QImage ReadBgrBitmap(const std::filesystem::path& path) {
    const PictureFile file(path);
    BitmapHeader header{};
    if (!header.ReadFrom(file) || !header.IsPlainBgr()) {
        return {};
    }
    const int64_t rows = header.Rows();
    const std::size_t stride = header.Stride();
    if (header.Width() <= 0 || rows <= 0 ||
        stride * static_cast<std::size_t>(rows) > kMaxPictureBytes) {
        return {};
    }
    // A file too short for its rows is damaged: found before the picture is mapped and filled,
    // which a header claiming a large picture would make costly.
    const auto size = file.Size();
    if (!size || *size < header.PixelOffset() + stride * static_cast<uint64_t>(rows)) {
        return {};
    }
    QImage picture = AllocatePicture(header.Width(), static_cast<int>(rows));
    if (picture.isNull() || static_cast<std::size_t>(picture.bytesPerLine()) != stride) {
        return {};
    }
    std::vector<RowSpan> rowList(static_cast<std::size_t>(rows));
    for (int y = 0; y < static_cast<int>(rows); ++y) {
        const int fileRow = header.BottomUp() ? static_cast<int>(rows) - 1 - y : y;
        rowList[static_cast<std::size_t>(fileRow)] = {picture.scanLine(y), stride};
    }
    return file.ReadRows(header.PixelOffset(), rowList) ? picture : QImage();
}

}  // namespace vantrel
