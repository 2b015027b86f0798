#pragma once

// A picture file open for reads at given offsets, so a decoder or a probe takes just the bytes
// it needs. The platform's calls live in a file of their own, chosen by the build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "core/common/FileDescriptor.h"

namespace vantrel {

// Where one row of pixels goes.
struct RowSpan {
    uint8_t* Data;
    std::size_t Length;
};

class PictureFile {
public:
    explicit PictureFile(const std::filesystem::path& path);

    bool IsOpen() const { return fd_.IsOpen(); }
    // The file's length in bytes; empty when it cannot be told.
    std::optional<uint64_t> Size() const;
    // Reads exactly size bytes at offset; false when fewer are there.
    bool ReadAt(uint64_t offset, void* data, std::size_t size) const;
    // Fills the rows in list order with the file's bytes from offset on, however short the
    // reads; false when the file ends first.
    bool ReadRows(uint64_t offset, std::span<const RowSpan> rows) const;

private:
    FileDescriptor fd_;
};

}  // namespace vantrel
