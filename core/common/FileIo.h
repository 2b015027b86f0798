#pragma once

// Whole-file reads and atomic whole-file writes. Every file the program owns is written through
// AtomicWriteFile, so a crash or a full disk leaves either the old file or the new one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrel {

// Reads at most maxBytes bytes; a longer file yields exactly maxBytes bytes, so a caller that
// expects N bytes asks for N + 1 to see that a file is too long. nullopt when it cannot be opened
// or is not a regular file (a folder, a pipe, a device).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes);

// Writes a temporary file in the same folder, flushes it to disk and renames it over path.
// Returns false (leaving any existing file untouched) when any step fails, when path is
// something other than a file or a link (a folder, a pipe, a device), which it never replaces,
// and when the file is one the user may not write (a read-only file in a writable folder is
// kept, also for root). error says why.
bool AtomicWriteFile(const std::filesystem::path& path, const void* data, std::size_t size,
                     std::error_code& error);

inline bool AtomicWriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::error_code ignored;
    return AtomicWriteFile(path, data, size, ignored);
}

inline bool AtomicWriteFile(const std::filesystem::path& path, std::string_view text) {
    return AtomicWriteFile(path, text.data(), text.size());
}

// Renames from to to, never replacing what is at to (std::errc::file_exists then). Returns the
// reason it failed, or nothing.
std::error_code MoveWithoutReplacing(const std::filesystem::path& from,
                                     const std::filesystem::path& to);

// Whether this process may create files in folder.
bool CanWriteIn(const std::filesystem::path& folder);

// "cannot write \"path\": reason", for messages.
std::string WriteFailureText(const std::filesystem::path& path, const std::error_code& error);

}  // namespace vantrel
