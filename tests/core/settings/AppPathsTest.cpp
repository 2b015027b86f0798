/*
 * Checks which folders hold the program's data and state, given the program's folder, an optional
 * home folder and two environment values. Each test lays out temporary folders, calls
 * ResolveAppPaths and compares the paths. A home folder decides the state first, then a skins
 * folder next to the program, then the user's config folder.
 */
#include "core/settings/AppPaths.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

TEST(AppPaths, HomeOptionHoldsTheStateAndIsCreated) {
    TempDir exe, home;
    const AppPaths paths = ResolveAppPaths(exe.Path(), home / "state", {});
    EXPECT_EQ(paths.StateDir, home / "state");
    EXPECT_TRUE(std::filesystem::is_directory(home / "state"));
    EXPECT_EQ(paths.DataDir, InstalledDataDir());
    EXPECT_EQ(paths.ConfigDir(), home / "state/config");
    EXPECT_EQ(paths.Settings().ConfigIni, home / "state/config.ini");
    EXPECT_EQ(paths.Settings().CurrentDpiIni, home / "state/currentDpi.ini");
    EXPECT_EQ(paths.Settings().TemplateIni, InstalledDataDir() / "config-set.ini");
}

TEST(AppPaths, AFolderWithSkinsIsAPortableCopy) {
    TempDir exe;
    std::filesystem::create_directory(exe / "skins");
    // The user folders are passed but must lose to the skins folder; if they were used, the state
    // would land under /nowhere.
    const AppPaths paths = ResolveAppPaths(exe.Path(), std::nullopt, {"/nowhere", "/nowhere"});
    EXPECT_EQ(paths.DataDir, exe.Path());
    EXPECT_EQ(paths.StateDir, exe.Path());
}

TEST(AppPaths, HomeOptionWinsOverAPortableCopy) {
    TempDir exe, home;
    std::filesystem::create_directory(exe / "skins");
    const AppPaths paths = ResolveAppPaths(exe.Path(), home.Path(), {});
    // The home folder moves only the state, while the skins folder still decides where the data is
    // read from.
    EXPECT_EQ(paths.DataDir, exe.Path());
    EXPECT_EQ(paths.StateDir, home.Path());
}

TEST(AppPaths, InstalledProgramKeepsStateInTheUserConfigFolder) {
    TempDir exe, user;
    const std::string xdg = (user / "xdg").string();
    EXPECT_EQ(ResolveAppPaths(exe.Path(), std::nullopt, {xdg, user.Path().string()}).StateDir,
              user / "xdg/vantrel");
    // Without XDG_CONFIG_HOME, or with a relative one, the conventional ~/.config is used.
    EXPECT_EQ(
        ResolveAppPaths(exe.Path(), std::nullopt, {std::nullopt, user.Path().string()}).StateDir,
        user / ".config/vantrel");
    EXPECT_EQ(
        ResolveAppPaths(exe.Path(), std::nullopt, {"relative", user.Path().string()}).StateDir,
        user / ".config/vantrel");
    // Resolving also makes the folder, including the .config parent.
    EXPECT_TRUE(std::filesystem::is_directory(user / ".config/vantrel"));
}

}  // namespace
}  // namespace vantrel
