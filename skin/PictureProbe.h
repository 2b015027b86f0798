#pragma once

// The size and a few pixels of a picture file, read without decoding the whole picture: a plain
// bitmap is read pixel by pixel, a JPEG decoded only down to the lowest row asked for. What a
// skin needs of a picture it does not keep yet.

#include <QImage>
#include <QSize>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "skin/SkinTypes.h"

namespace vantrel {

class PictureProbe {
public:
    explicit PictureProbe(const std::filesystem::path& path);
    ~PictureProbe();
    PictureProbe(const PictureProbe&) = delete;
    PictureProbe& operator=(const PictureProbe&) = delete;
    // Empty when the picture is missing or unusable.
    QSize Size() const { return size_; }
    std::optional<SkinColour> Colour(int x, int y) const;
    // The colours at several points in one read, in the order asked; empty for a point outside
    // the picture or when the picture fails to decode.
    std::vector<std::optional<SkinColour>> Colours(const std::vector<SkinPoint>& points) const;

private:
    struct File;
    void ProbeJpeg(const std::filesystem::path& path);
    void ProbeBitmap(const std::filesystem::path& path);
    void ReadJpegColours(const std::vector<SkinPoint>& points,
                         const std::vector<std::size_t>& inside,
                         std::vector<std::optional<SkinColour>>& colours) const;

    std::unique_ptr<File> file_;  // a plain bitmap
    std::vector<uint8_t> jpeg_;   // a JPEG's bytes
    QImage whole_;                // the decoded picture where it is neither
    QSize size_{0, 0};
};

}  // namespace vantrel
