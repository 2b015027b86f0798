#pragma once

// Where the program finds its product data and keeps the user's files.
//
// Data dir: the executable's folder when it holds skins/ (a build tree or a portable copy), else
// the installed share folder. State dir: --home DIR when given, else the executable's folder when
// it holds skins/ and is writable, else $XDG_CONFIG_HOME/vantrel.

#include <filesystem>
#include <optional>
#include <string>

#include "core/settings/Settings.h"

namespace vantrel {

struct AppPaths {
    std::filesystem::path DataDir;
    std::filesystem::path StateDir;

    std::filesystem::path ConfigDir() const { return StateDir / "config"; }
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

// Resolves both folders and creates the state dir when it does not exist yet.
AppPaths ResolveAppPaths(const std::filesystem::path& exeDir,
                         const std::optional<std::filesystem::path>& home,
                         const UserEnvironment& env);

}  // namespace vantrel
