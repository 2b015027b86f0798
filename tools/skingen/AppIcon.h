#pragma once

// The application icon for menus and software centres: the connected tray artwork as PNG files in
// a freedesktop icon-theme tree, so the installed tree can be copied under share/icons as it is.

#include <filesystem>

namespace vantrel::skingen {

// The icon's name: the desktop id, as the desktop file's Icon= key names it.
inline constexpr const char* kAppIconName = "org.vantrel.Vantrel";

// Writes DIR/hicolor/NxN/apps/<kAppIconName>.png for every size a desktop looks up.
void SaveAppIcons(const std::filesystem::path& dir);

}  // namespace vantrel::skingen
