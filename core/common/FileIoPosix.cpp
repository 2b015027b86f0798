#include "core/common/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/common/FileDescriptor.h"
#include "core/common/TemporaryFiles.h"

namespace vantrel {

namespace {

// Reads until wanted bytes or the end of the file; nullopt on a read error.
std::optional<std::vector<uint8_t>> ReadUpTo(int fd, std::size_t wanted) {
    std::vector<uint8_t> bytes(wanted);
    std::size_t count = 0;
    while (count < wanted) {
        const ssize_t got = ::read(fd, bytes.data() + count, wanted - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    bytes.resize(count);
    return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
    // Without waiting, and only a regular file: a pipe put where a file belongs would otherwise
    // stall the program until someone writes to it.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // Size the buffer by the file, not by the limit: limits are generous.
    return ReadUpTo(fd.Get(),
                    std::min<std::size_t>(maxBytes, static_cast<std::size_t>(status.st_size) + 1));
}

namespace {

constexpr mode_t kNewFileMode = 0644;

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The target may be replaced: it is absent, or a file (or a link) the user may write. Root may
// write anything, so for root a file without any write permission counts as protected.
std::error_code CheckReplaceable(const std::filesystem::path& path) {
    struct stat target {};
    if (::lstat(path.c_str(), &target) != 0) {
        return {};
    }
    // A rename would put a regular file in place of a pipe or a device node (as root, even of
    // /dev/null): only a file, or a link, is ever replaced.
    if (!S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode)) {
        return std::make_error_code(std::errc::not_supported);
    }
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return {};  // a dangling link: the rename replaces the link
    }
    if (::access(path.c_str(), W_OK) != 0) {
        return LastError();
    }
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if (::geteuid() == 0 && (file.st_mode & kAnyWrite) == 0) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return {};
}

}  // namespace

bool AtomicWriteFile(const std::filesystem::path& path, const void* data, std::size_t size,
                     std::error_code& error) {
    error.clear();
    if (path.filename().empty()) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;  // a folder's name, or none: nothing to replace
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if ((error = CheckReplaceable(path))) {
        return false;
    }
    RemoveStaleTemporaries(folder, path);
    // mkstemp replaces the trailing X with letters and digits.
    std::string pattern =
        (folder / (TemporaryPrefix(path) + std::string(kTemporaryUniqueLength, 'X'))).string();
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (!fd.IsOpen()) {
        error = LastError();
        return false;
    }
    // mkstemp creates the file 0600: keep the mode of the file being replaced, else an ordinary
    // user file's.
    struct stat existing {};
    ::fchmod(fd.Get(),
             ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode);
    bool done =
        WriteAll(fd.Get(), static_cast<const uint8_t*>(data), size) && ::fsync(fd.Get()) == 0;
    if (!done) {
        error = LastError();
    }
    if (const int closeError = fd.Reset(); closeError != 0 && done) {
        error = {closeError, std::generic_category()};
        done = false;
    }
    if (done && std::rename(pattern.c_str(), path.c_str()) != 0) {
        error = LastError();
        done = false;
    }
    if (!done) {
        ::unlink(pattern.c_str());
    }
    return done;
}

std::error_code MoveWithoutReplacing(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return LastError();
    }
    // A file system without the flag: the window between the look and the rename is the user's.
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        return std::make_error_code(std::errc::file_exists);
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
}

bool CanWriteIn(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace vantrel
