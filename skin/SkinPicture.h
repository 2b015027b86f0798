#pragma once

// Pictures of the skin directory, all held as 24-bit blue-green-red rows (Format_BGR888).

#include <QImage>
#include <filesystem>

#include "skin/SkinTypes.h"

namespace vantrel {

// ".jpg" and ".jpeg" (exactly, in lower case) are decoded as JPEG; any other name as a Windows
// bitmap. A missing, undecodable or empty picture yields a null image.
QImage LoadSkinPicture(const std::filesystem::path& path);
// A Windows bitmap whatever the name, in the format it was stored in (24-bit ones as BGR888);
// null when the file is not one.
QImage LoadBitmapPicture(const std::filesystem::path& path);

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
