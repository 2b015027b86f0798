#include "core/common/FileIo.h"

#include <algorithm>
#include <cctype>

#include "core/common/TemporaryFiles.h"

// What every platform's file access shares; the system calls are in FileIoPosix.cpp and
// FileIoWindows.cpp, one of which the build picks.

namespace vantrel {

std::string TemporaryPrefix(const std::filesystem::path& path) {
    // Built by appending: GCC 12 at -O3 warns falsely on "." + std::string&&.
    std::string prefix(1, '.');
    prefix.append(path.filename().string());
    prefix.push_back('.');
    return prefix;
}

// A write killed before its rename leaves its temporary file behind; the next write of the same
// file removes it, so a crash costs at most one stray file per target. A write of the same file
// by another process at that moment may fail for it, but never leaves the file damaged.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    const std::size_t length = prefix.size() + kTemporaryUniqueLength;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; })) {
            continue;
        }
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

std::string WriteFailureText(const std::filesystem::path& path, const std::error_code& error) {
    std::string text = "cannot write \"" + path.string() + "\"";
    if (error) {
        text += ": " + error.message();
    }
    return text;
}

}  // namespace vantrel
