#pragma once

// Starting with the desktop: an XDG autostart entry that starts the program in the tray.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/AppPaths.h"

namespace vantrel {

// The desktop id the menu entry, the icons and the autostart entry share.
constexpr std::string_view kDesktopId = "org.vantrel.Vantrel";

// $XDG_CONFIG_HOME/autostart/<desktop id>.desktop
std::filesystem::path AutostartFile(const UserEnvironment& env);

// The Exec line that starts program in the tray: its bare name when PATH finds that very file
// (so an installed program survives being moved by an upgrade), else its full path; with
// --home when the program keeps its files in a folder of its own.
std::string AutostartExec(const std::filesystem::path& program,
                          const std::optional<std::filesystem::path>& home,
                          const std::optional<std::string>& searchPath);

// An argument as a desktop entry's Exec key holds it: quoted where the shell would split or
// expand it, then escaped as the key's string value.
std::string ExecArgument(std::string_view argument);

// On when the entry exists and the desktop has not been told to skip it.
bool AutostartEnabled(const std::filesystem::path& file);
// Writes or removes the entry; false when the folder or the file cannot be written.
bool SetAutostart(const std::filesystem::path& file, bool on, const std::string& exec);

}  // namespace vantrel
