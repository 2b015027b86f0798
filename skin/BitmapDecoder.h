#pragma once

// Uncompressed 24-bit Windows bitmaps, read straight into the picture's rows.

#include <QImage>
#include <filesystem>

namespace vantrel {

// The picture of a plain blue-green-red bitmap; null for any other file, which is left to a
// general reader.
QImage ReadBgrBitmap(const std::filesystem::path& path);

}  // namespace vantrel
