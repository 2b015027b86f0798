#pragma once

// Whole-file reads and atomic whole-file writes. Every file the program owns is written through
// AtomicWriteFile, so a crash or a full disk leaves either the old file or the new one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Reads at most maxBytes bytes; a longer file yields exactly maxBytes bytes, so a caller that
// expects N bytes asks for N + 1 to see that a file is too long. nullopt when it cannot be opened
// or is not a regular file (a folder, a pipe, a device).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes);

// Writes a temporary file in the same folder, flushes it to disk and renames it over path.
// Returns false (leaving any existing file untouched) when any step fails, and when path is
// something other than a file or a link (a folder, a pipe, a device), which it never replaces.
bool AtomicWriteFile(const std::filesystem::path& path, const void* data, std::size_t size);

inline bool AtomicWriteFile(const std::filesystem::path& path, std::string_view text) {
    return AtomicWriteFile(path, text.data(), text.size());
}

}  // namespace vantrel
