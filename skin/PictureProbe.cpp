/*
 * Answers a picture's size and the colours at given points from one of three sources, settled by
 * the constructor: file_ for a plain bitmap, jpeg_ for a JPEG, or whole_ for a picture left to the
 * general loader. Colours drops points outside size_, which stays 0 by 0 for an unusable JPEG,
 * then asks the source that is set. A plain bitmap costs one small read per point, a JPEG a fresh
 * decode per call.
 */
#include "skin/PictureProbe.h"

#include <algorithm>
#include <array>
#include <climits>

#include "core/common/FileIo.h"
#include "skin/BitmapHeader.h"
#include "skin/JpegDecoder.h"
#include "skin/PictureFile.h"
#include "skin/SkinPicture.h"

namespace vantrel {

struct PictureProbe::File {
    explicit File(const std::filesystem::path& path) : Handle(path) {}
    PictureFile Handle;
    uint64_t PixelOffset = 0;
    std::size_t Stride = 0;
    bool BottomUp = true;
};

PictureProbe::PictureProbe(const std::filesystem::path& path) {
    if (IsJpegName(path)) {
        ProbeJpeg(path);
    } else {
        ProbeBitmap(path);
    }
}

// Defined here, where File is complete and unique_ptr can delete it.
PictureProbe::~PictureProbe() = default;

void PictureProbe::ProbeJpeg(const std::filesystem::path& path) {
    std::error_code ec;
    auto data = std::filesystem::is_regular_file(path, ec) ? ReadFileBytes(path, kMaxPictureBytes)
                                                           : std::nullopt;
    if (data) {
        // rows reads from data's buffer. Moving the vector into jpeg_ hands that buffer over
        // unchanged, so rows stays valid until its destructor runs.
        const JpegRows rows(*data);
        if (rows.Ok()) {
            size_ = QSize(rows.Width(), rows.Height());
            jpeg_ = std::move(*data);
        }
    }
}

void PictureProbe::ProbeBitmap(const std::filesystem::path& path) {
    auto file = std::make_unique<File>(path);
    BitmapHeader header{};
    const bool plain = header.ReadFrom(file->Handle) && header.IsPlainBgr() && header.Width() > 0 &&
                       header.Height() != 0;
    if (!plain) {
        whole_ = LoadSkinPicture(path);
        size_ = whole_.size();
        return;
    }
    const int64_t rows = header.Rows();
    file->PixelOffset = header.PixelOffset();
    file->Stride = header.Stride();
    file->BottomUp = header.BottomUp();
    const auto fileSize = file->Handle.Size();
    // The pixel rows must lie wholly within the file before single pixels are read from it.
    const auto needed = file->PixelOffset + file->Stride * rows;
    if (!fileSize || *fileSize < needed || file->Stride * rows > kMaxPictureBytes) {
        whole_ = LoadSkinPicture(path);  // what the general reader makes of a damaged one
        size_ = whole_.size();
        return;
    }
    size_ = QSize(header.Width(), static_cast<int>(std::min<int64_t>(rows, INT_MAX)));
    file_ = std::move(file);
}

std::optional<SkinColour> PictureProbe::Colour(int x, int y) const {
    return Colours({SkinPoint{x, y}}).front();
}

std::vector<std::optional<SkinColour>> PictureProbe::Colours(
    const std::vector<SkinPoint>& points) const {
    std::vector<std::optional<SkinColour>> colours(points.size());
    // Indices of the points inside the picture, top row first.
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SkinPoint p = points[i];
        if (p.X >= 0 && p.Y >= 0 && p.X < size_.width() && p.Y < size_.height()) {
            inside.push_back(i);
        }
    }
    // ReadJpegColours walks the rows downwards once, so it needs the points in ascending Y.
    std::stable_sort(inside.begin(), inside.end(),
                     [&](std::size_t a, std::size_t b) { return points[a].Y < points[b].Y; });
    if (inside.empty()) {
        return colours;
    }
    if (!jpeg_.empty()) {
        ReadJpegColours(points, inside, colours);
        return colours;
    }
    for (const std::size_t i : inside) {
        const int x = points[i].X, y = points[i].Y;
        if (!file_) {
            colours[i] = vantrel::PixelColour(whole_, x, y);
            continue;
        }
        // Bottom-up files store the lowest row first: with 10 rows, y = 0 is file row 9.
        const int fileRow = file_->BottomUp ? size_.height() - 1 - y : y;
        const uint64_t at = file_->PixelOffset + static_cast<uint64_t>(file_->Stride) * fileRow +
                            static_cast<uint64_t>(x) * kBytesPerPixel;
        std::array<uint8_t, kBytesPerPixel> pixel{};
        // A failed read leaves this one colour empty; the remaining points are still tried.
        if (file_->Handle.ReadAt(at, pixel.data(), pixel.size())) {
            colours[i] = ColourOf(pixel[kRed], pixel[kGreen], pixel[kBlue]);
        }
    }
    return colours;
}

// Decodes down to the lowest point asked for; all or nothing, as the decoder.
void PictureProbe::ReadJpegColours(const std::vector<SkinPoint>& points,
                                   const std::vector<std::size_t>& inside,
                                   std::vector<std::optional<SkinColour>>& colours) const {
    JpegRows rows(jpeg_);
    std::vector<uint8_t> row(static_cast<std::size_t>(size_.width()) * kBytesPerPixel);
    auto next = inside.begin();
    for (int y = 0; rows.Ok() && next != inside.end(); ++y) {
        if (!rows.Next(row.data())) {
            break;
        }
        // Several points may share a row, and rows without points are decoded and passed over.
        for (; next != inside.end() && points[*next].Y == y; ++next) {
            const uint8_t* pixel = &row[static_cast<std::size_t>(points[*next].X) * kBytesPerPixel];
            colours[*next] = ColourOf(pixel[kRed], pixel[kGreen], pixel[kBlue]);
        }
    }
    // Points at rows 2 and 40 in data that fails at row 30 give no colours at all: the one already
    // read from row 2 is cleared too.
    if (next != inside.end()) {
        colours.assign(points.size(), std::nullopt);
    }
}

}  // namespace vantrel
