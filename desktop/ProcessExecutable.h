#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vantrel {

// The executable of a process through /proc (same pid namespace only); empty when the pid is
// unknown (0), gone or not ours to read.
std::string ProcessExecutable(int64_t pid, const std::filesystem::path& proc = "/proc");

}  // namespace vantrel
