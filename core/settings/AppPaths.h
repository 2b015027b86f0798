#pragma once

// Where the program finds its product data and keeps the user's files.
//
// Data dir: the executable's folder when it holds skins/ (a build tree or a portable copy), else
// the installed share folder. State dir: --home DIR when given, else the executable's folder when
// it holds skins/ and is writable, else $XDG_CONFIG_HOME/vantrel.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/settings/Settings.h"

namespace vantrel {

struct AppPaths {
    std::filesystem::path DataDir;
    std::filesystem::path StateDir;

    std::filesystem::path ConfigDir() const { return StateDir / "config"; }
    // The rules of the profile that follows the focused application.
    std::filesystem::path RulesFile() const { return StateDir / "focus-rules.ini"; }
    SettingsFiles Settings() const { return SettingsFiles::In(StateDir, DataDir); }
};

struct UserEnvironment {
    std::optional<std::string> XdgConfigHome;
    std::optional<std::string> Home;
    std::optional<std::string> SearchPath;  // PATH

    static UserEnvironment FromProcess();
};

// $XDG_CONFIG_HOME when it is absolute, else ~/.config.
std::filesystem::path UserConfigHome(const UserEnvironment& env);

std::filesystem::path ExecutableDir();
std::filesystem::path InstalledDataDir();

// A state folder that cannot be used: start-up stops with its message.
class StateDirError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Resolves both folders and creates the state dir when it does not exist yet. Throws
// StateDirError for an empty --home, or a state dir that is not a folder and cannot be made one.
AppPaths ResolveAppPaths(const std::filesystem::path& exeDir,
                         const std::optional<std::filesystem::path>& home,
                         const UserEnvironment& env);

}  // namespace vantrel
