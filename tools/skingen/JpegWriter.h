#pragma once

#include <QImage>
#include <filesystem>

namespace vantrel::skingen {

// How finely the two colour planes are kept: Full keeps one colour sample per pixel (4:4:4),
// Half one per 2x2 block (4:2:0, what Qt's writer always picks).
enum class ChromaSampling { Full, Half };

// Writes a baseline JPEG through libjpeg, which, unlike Qt's writer, lets the caller choose the
// chroma sampling; Huffman tables are fitted to the picture, so the file is as small as the
// quality allows. Throws when the file cannot be written.
void SaveJpeg(const QImage& image, const std::filesystem::path& path, int quality,
              ChromaSampling sampling);

}  // namespace vantrel::skingen
