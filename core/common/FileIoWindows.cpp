#include "core/common/FileIo.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <random>

#include "core/common/TemporaryFiles.h"

namespace vantrel {

namespace {

// Closed exactly once, on every path out.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        const bool closed = !IsOpen() || CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kMaxChunk = 1U << 30;

// Callers compare errors with std::errc, as on the other platforms.
std::error_code LastError() {
    switch (const DWORD code = GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::make_error_code(std::errc::file_exists);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        default:
            return {static_cast<int>(code), std::system_category()};
    }
}

std::optional<std::vector<uint8_t>> ReadUpTo(HANDLE file, std::size_t wanted) {
    std::vector<uint8_t> bytes(wanted);
    std::size_t count = 0;
    while (count < wanted) {
        DWORD got = 0;
        const auto chunk = static_cast<DWORD>(std::min(wanted - count, kMaxChunk));
        if (ReadFile(file, bytes.data() + count, chunk, &got, nullptr) == 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        count += got;
    }
    bytes.resize(count);
    return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
    // A folder does not open without backup semantics; a pipe or a device is not a disk file.
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.IsOpen() || GetFileType(file.Get()) != FILE_TYPE_DISK ||
        GetFileSizeEx(file.Get(), &size) == 0) {
        return std::nullopt;
    }
    // Size the buffer by the file, not by the limit: limits are generous.
    return ReadUpTo(file.Get(),
                    std::min<std::size_t>(maxBytes, static_cast<std::size_t>(size.QuadPart) + 1));
}

namespace {

bool WriteAll(HANDLE file, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min(size, kMaxChunk));
        if (WriteFile(file, data, chunk, &written, nullptr) == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Only an absent or plain file is replaced; a read-only one is kept, as for root elsewhere.
std::error_code CheckReplaceable(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::not_supported);
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return {};
}

std::wstring UniqueSuffix() {
    static constexpr std::string_view kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::wstring suffix;
    for (std::size_t i = 0; i < kTemporaryUniqueLength; ++i) {
        suffix.push_back(static_cast<wchar_t>(kAlphabet[pick(generator)]));
    }
    return suffix;
}

// Another writer may have taken a name: a few fresh ones are tried before giving up.
constexpr int kTemporaryAttempts = 16;

HANDLE CreateTemporary(const std::filesystem::path& folder, const std::filesystem::path& path,
                       std::filesystem::path& temporary) {
    const std::filesystem::path prefix = TemporaryPrefix(path);
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = folder / (prefix.native() + UniqueSuffix());
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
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
    std::filesystem::path temporary;
    Handle file(CreateTemporary(folder, path, temporary));
    if (!file.IsOpen()) {
        error = LastError();
        return false;
    }
    bool done = WriteAll(file.Get(), static_cast<const uint8_t*>(data), size) &&
                FlushFileBuffers(file.Get()) != 0 && file.Close();
    // Write-through: the rename is on disk when it returns, as the data already is.
    done = done && MoveFileExW(temporary.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!done) {
        error = LastError();
        file.Close();
        DeleteFileW(temporary.c_str());
    }
    return done;
}

std::error_code MoveWithoutReplacing(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system itself refuses an existing target.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        return {};
    }
    return LastError();
}

bool CanWriteIn(const std::filesystem::path& folder) {
    // Folder permissions are ACLs: only creating a file tells.
    std::filesystem::path probe;
    Handle file(CreateTemporary(folder, folder / "write-probe", probe));
    if (!file.IsOpen()) {
        return false;
    }
    file.Close();
    DeleteFileW(probe.c_str());
    return true;
}

}  // namespace vantrel
