#pragma once

// JPEG pictures through libjpeg, read row by row at best quality into blue-green-red rows.

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>

#include <jpeglib.h>

#include <QImage>
#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vantrel {

// ".jpg" and ".jpeg", exactly, in lower case: any other name is a Windows bitmap.
bool IsJpegName(const std::filesystem::path& path);

// The whole picture as BGR888; null when the data is not a JPEG the skin can use.
QImage DecodeJpeg(const std::vector<uint8_t>& data);

// A whole decode and a probe read through this alike, so a probe's pixels are the decoded
// picture's. Every call that enters libjpeg sets its own return point: a fatal error leaves the
// reader failed, never throws.
class JpegRows {
public:
    // data must outlive the reader.
    explicit JpegRows(const std::vector<uint8_t>& data);
    ~JpegRows();
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    bool Ok() const { return ok_; }
    int Width() const { return static_cast<int>(info_.output_width); }
    int Height() const { return static_cast<int>(info_.output_height); }

    // Decodes the next row into row (Width() pixels); false past the last row or on a fatal
    // error, after which the reader stays failed.
    bool Next(uint8_t* row);
    // Reads to the end of the data once every row is out; false when that fails.
    bool Finish();

private:
    struct Error {
        jpeg_error_mgr Manager;
        std::jmp_buf Jump;
    };
    static void OnError(j_common_ptr info);

    jpeg_decompress_struct info_{};
    Error error_{};
    bool ok_ = false;
};

}  // namespace vantrel
