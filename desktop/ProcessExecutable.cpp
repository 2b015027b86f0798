/*
 * Reads the exe link of a pid under proc; the error_code overload turns a failed read into an
 * empty string instead of an exception.
 */
#include "desktop/ProcessExecutable.h"

#include <system_error>

namespace vantrel {

std::string ProcessExecutable(int64_t pid, const std::filesystem::path& proc) {
    if (pid <= 0) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path exe =
        std::filesystem::read_symlink(proc / std::to_string(pid) / "exe", error);
    return error ? std::string() : exe.string();
}

}  // namespace vantrel
