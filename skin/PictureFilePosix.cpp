/*
 * Reads a picture file at explicit offsets with pread and preadv, so the descriptor's own position
 * plays no part and reads do not depend on each other's order. A failed open surfaces later: the
 * other methods test IsOpen first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "skin/PictureFile.h"

namespace vantrel {

PictureFile::PictureFile(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

std::optional<uint64_t> PictureFile::Size() const {
    struct stat status {};
    if (!IsOpen() || ::fstat(fd_.Get(), &status) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(status.st_size);
}

bool PictureFile::ReadAt(uint64_t offset, void* data, std::size_t size) const {
    return IsOpen() &&
           ::pread(fd_.Get(), data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

bool PictureFile::ReadRows(uint64_t offset, std::span<const RowSpan> rows) const {
    if (!IsOpen()) {
        return false;
    }
    // Each row straight into its place, with no buffer in between, many rows a call.
    std::vector<iovec> left(rows.size());
    std::transform(rows.begin(), rows.end(), left.begin(), [](const RowSpan& row) {
        return iovec{row.Data, row.Length};
    });
    auto at = static_cast<off_t>(offset);
    std::size_t done = 0;
    while (done < left.size()) {
        // preadv rejects more than IOV_MAX entries in one call, so long lists go in batches.
        const int batch = static_cast<int>(std::min<std::size_t>(left.size() - done, IOV_MAX));
        const ssize_t got = ::preadv(fd_.Get(), left.data() + done, batch, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        at += got;
        auto bytes = static_cast<std::size_t>(got);
        // A read may stop inside a row. With two 6-byte rows and 8 bytes read, the first row is
        // done, the second moves on by 2 with 4 left, and the next call starts 8 bytes further
        // into the file.
        while (bytes > 0 && done < left.size()) {
            iovec& row = left[done];
            const std::size_t take = std::min(bytes, row.iov_len);
            row.iov_base = static_cast<uint8_t*>(row.iov_base) + take;
            row.iov_len -= take;
            bytes -= take;
            if (row.iov_len == 0) {
                ++done;
            }
        }
    }
    return true;
}

}  // namespace vantrel
