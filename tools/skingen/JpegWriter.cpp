#include "tools/skingen/JpegWriter.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace vantrel::skingen {

namespace {

constexpr int kComponents = 3;
constexpr int kHalfFactor = 2;

struct JpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->Jump, 1);
}

// libjpeg's memory destination hands back a buffer taken with malloc.
struct FreeBuffer {
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};

// The encoded file in memory, or null when libjpeg gave up; kept out of SaveJpeg so that no
// object with a destructor lives across the setjmp.
bool Encode(const QImage& rgb, int quality, ChromaSampling sampling, unsigned char** buffer,
            unsigned long* size) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJpegError;
    if (setjmp(error.Jump) != 0) {
        jpeg_destroy_compress(&info);
        // The buffer may already be freed by a reallocation libjpeg made: leave it to the exit.
        *buffer = nullptr;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = kComponents;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    const int luma = sampling == ChromaSampling::Half ? kHalfFactor : 1;
    info.comp_info[0].h_samp_factor = luma;
    info.comp_info[0].v_samp_factor = luma;
    for (int c = 1; c < kComponents; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

void SaveJpeg(const QImage& image, const std::filesystem::path& path, int quality,
              ChromaSampling sampling) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* raw = nullptr;
    unsigned long size = 0;
    const bool encoded = !rgb.isNull() && Encode(rgb, quality, sampling, &raw, &size);
    const std::unique_ptr<unsigned char, FreeBuffer> buffer(raw);
    if (!encoded) {
        throw std::runtime_error("cannot encode " + path.string());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(buffer.get()), static_cast<std::streamsize>(size));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace vantrel::skingen
