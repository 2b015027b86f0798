#pragma once

// The temporary files of atomic writes, named the same way by every platform's FileIo, so a
// stray one left by a killed write is recognised and removed by the next.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vantrel {

// Letters and digits after the prefix that make a temporary's name unique.
inline constexpr std::size_t kTemporaryUniqueLength = 6;

// ".NAME." for the file NAME.
std::string TemporaryPrefix(const std::filesystem::path& path);

// Removes the temporaries of path's earlier writes from folder, leaving every other file.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace vantrel
