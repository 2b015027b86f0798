/*
 * Chooses the data and state folders from the executable's folder, an optional home and the user's
 * environment. Variables are gathered into UserEnvironment first and passed in, so ResolveAppPaths
 * looks up none itself. It also creates the state folder, and throws when that folder cannot be
 * had.
 */
#include "core/settings/AppPaths.h"

#include <cstdlib>

#include "core/common/FileIo.h"

namespace vantrel {

namespace {

constexpr const char* kSkinFolder = "skins";
constexpr const char* kAppFolder = "vantrel";

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the fallbacks in UserConfigHome apply.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

bool HoldsSkins(const std::filesystem::path& dir) {
    std::error_code ec;
    // ExecutableDir gives an empty path on failure; without the first test, skins would be looked
    // up in the working folder.
    return !dir.empty() && std::filesystem::is_directory(dir / kSkinFolder, ec);
}

}  // namespace

std::filesystem::path UserConfigHome(const UserEnvironment& env) {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (env.XdgConfigHome && std::filesystem::path(*env.XdgConfigHome).is_absolute()) {
        return *env.XdgConfigHome;
    }
    if (env.Home) {
        return std::filesystem::path(*env.Home) / ".config";
    }
    return std::filesystem::current_path() / ".config";
}

UserEnvironment UserEnvironment::FromProcess() {
    return {Env("XDG_CONFIG_HOME"), Env("HOME"), Env("PATH")};
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path InstalledDataDir() {
    return VANTREL_INSTALL_DATADIR;
}

AppPaths ResolveAppPaths(const std::filesystem::path& exeDir,
                         const std::optional<std::filesystem::path>& home,
                         const UserEnvironment& env) {
    AppPaths paths;
    const bool portable = HoldsSkins(exeDir);
    paths.DataDir = portable ? exeDir : InstalledDataDir();
    if (home) {
        if (home->empty()) {
            throw StateDirError("--home needs a folder, not an empty name");
        }
        // Made absolute so that a later change of working folder does not move the settings.
        paths.StateDir = std::filesystem::absolute(*home);
    } else if (portable && CanWriteIn(exeDir)) {
        paths.StateDir = exeDir;
    } else {
        paths.StateDir = UserConfigHome(env) / kAppFolder;
    }
    std::error_code ec;
    std::filesystem::create_directories(paths.StateDir, ec);
    std::error_code statusError;
    // The folder's presence decides, not ec, which is kept for the message. The most telling error
    // wins: creation, then status, then a plain "not a directory" when neither call reported one.
    if (!std::filesystem::is_directory(paths.StateDir, statusError)) {
        throw StateDirError("cannot keep settings in \"" + paths.StateDir.string() + "\": " +
                            (ec            ? ec
                             : statusError ? statusError
                                           : std::make_error_code(std::errc::not_a_directory))
                                .message());
    }
    return paths;
}

}  // namespace vantrel
