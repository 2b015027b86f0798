/*
 * Turns JPEG bytes into blue-green-red rows through libjpeg. Construction parses the header,
 * refuses oversized pictures and starts the decompression; Next then yields rows from the top, and
 * Finish closes the stream. ok_ carries the outcome between calls: once it is false, Next and
 * Finish return without entering libjpeg. DecodeJpeg runs that sequence straight into a QImage's
 * scan lines.
 */
#include "skin/JpegDecoder.h"

#include "skin/PictureFormat.h"
#include "skin/PictureMemory.h"

namespace vantrel {

bool IsJpegName(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".jpg" || extension == ".jpeg";
}

// libjpeg does not allow this handler to return, so control jumps back to the setjmp of the
// JpegRows call in progress. The cast works because Manager is the first member of Error.
void JpegRows::OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Error*>(info->err)->Jump, 1);
}

JpegRows::JpegRows(const std::vector<uint8_t>& data) {
    info_.err = jpeg_std_error(&error_.Manager);
    error_.Manager.error_exit = OnError;
    if (setjmp(error_.Jump) != 0) {
        return;
    }
    jpeg_create_decompress(&info_);
    jpeg_mem_src(&info_, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info_, TRUE);
    // A few bytes of header can claim a picture of gigabytes, which libjpeg would fill in.
    if (static_cast<uint64_t>(info_.image_width) * info_.image_height * kBytesPerPixel >
        kMaxPictureBytes) {
        return;
    }
    info_.out_color_space = JCS_EXT_BGR;
    info_.dct_method = JDCT_ISLOW;
    info_.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info_);
    ok_ = info_.output_width > 0 && info_.output_height > 0 &&
          info_.output_components == kBytesPerPixel;
}

JpegRows::~JpegRows() {
    // Also runs after an early failure: info_ starts zeroed, and libjpeg skips a struct that has
    // no memory manager.
    jpeg_destroy_decompress(&info_);
}

bool JpegRows::Next(uint8_t* row) {
    if (!ok_ || info_.output_scanline >= info_.output_height) {
        return false;
    }
    if (setjmp(error_.Jump) != 0) {
        ok_ = false;
        return false;
    }
    JSAMPROW rows[] = {row};
    ok_ = jpeg_read_scanlines(&info_, rows, 1) == 1;
    return ok_;
}

bool JpegRows::Finish() {
    if (!ok_) {
        return false;
    }
    if (setjmp(error_.Jump) != 0) {
        return ok_ = false;
    }
    // libjpeg treats finishing before the last row is out as a fatal error, so Next must have
    // delivered Height() rows first.
    jpeg_finish_decompress(&info_);
    return true;
}

QImage DecodeJpeg(const std::vector<uint8_t>& data) {
    JpegRows rows(data);
    if (!rows.Ok()) {
        return {};
    }
    QImage picture = AllocatePicture(rows.Width(), rows.Height());
    if (picture.isNull()) {
        return {};
    }
    for (int y = 0; y < picture.height(); ++y) {
        if (!rows.Next(picture.scanLine(y))) {
            return {};
        }
    }
    return rows.Finish() ? picture : QImage();
}

}  // namespace vantrel
