#pragma once

// Pictures of the skin directory, all held as 24-bit blue-green-red rows (Format_BGR888).

#include <QImage>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "skin/SkinTypes.h"

namespace vantrel {

// ".jpg" and ".jpeg" (exactly, in lower case) are decoded as JPEG; any other name as a Windows
// bitmap. A missing, undecodable or empty picture yields a null image.
QImage LoadSkinPicture(const std::filesystem::path& path);
// A Windows bitmap whatever the name, in the format it was stored in (24-bit ones as BGR888);
// null when the file is not one.
QImage LoadBitmapPicture(const std::filesystem::path& path);

// A BGR888 picture whose memory is mapped in one step rather than page by page as it is first
// written, which on some machines costs more than reading the file; unmapped when the last
// copy goes. CopyPicture makes a deep copy the same way.
QImage AllocatePicture(int width, int height);
QImage CopyPicture(const QImage& picture);

// The size and a few pixels of a picture file, read without decoding the whole picture: a plain
// bitmap is read pixel by pixel, a JPEG decoded only down to the lowest row asked for. What a
// skin needs of a picture it does not keep yet.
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
    std::unique_ptr<File> file_;  // a plain bitmap
    std::vector<uint8_t> jpeg_;   // a JPEG's bytes
    QImage whole_;                // the decoded picture where it is neither
    QSize size_{0, 0};
};

// Pixel access on BGR888 pictures; callers keep coordinates inside the picture.
SkinColour PixelColour(const QImage& picture, int x, int y);
void SetPixelColour(QImage& picture, int x, int y, SkinColour colour);

// Copies rect of source into destination at the same position, clipped to both pictures.
void CopyRect(QImage& destination, const QImage& source, const SkinRect& rect);
// A key no 24-bit pixel has: a keyed copy that copies every pixel.
constexpr SkinColour kNoKeyColour = 0x1000000;

// Copies pixel by pixel, leaving out pixels whose key-test picture (the mask when given, else the
// source) equals key. Source and mask are read at the rectangle when they have the
// destination's size, else from their top-left corner.
void CopyKeyed(QImage& destination, const QImage& source, const SkinRect& rect, SkinColour key,
               const QImage* mask = nullptr);

}  // namespace vantrel
