/*
 * Checks the profile and cpi commands when vantrel-ctl has to work the mouse itself. Each command
 * runs through the fixture, and --simulate gives it an emulated mouse whose traffic --trace adds
 * to the output. The tests compare the printed message with that trace, with a later profiles
 * listing and with currentDpi.ini, the file that carries the CPI level from one run to the next.
 * Levels count from 1 in commands and messages but from 0 in the trace and the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CtlCommands.h"
#include "support/CtlFixture.h"

namespace vantrel {
namespace {

using Args = std::vector<std::string>;

// profile and cpi with no program on the bus: vantrel-ctl opens the (emulated) mouse itself.
class CtlSwitchTest : public test::CtlFixture {
protected:
    void SetUp() override {
        // No session bus: the command must not find one of the desktop's.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        // A fatal failure here makes gtest skip the test body, while TearDown still restores the
        // environment.
        ASSERT_EQ(Run({"profiles"}), kCtlOk) << err;
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    // Sets the starting point for "next" and "prev": with 1 in the file, level 2 is in use and
    // "next" goes to level 3.
    void MouseSaidLevel(int level) {
        test::WriteText(home / "currentDpi.ini", "[Setting]\nDPI=" + std::to_string(level) + "\n");
    }
    // The level byte of the last CPI-level command traced: the level the mouse is left on.
    static int LastLevelSent(const std::string& trace) {
        // Searches from the end because an earlier level command may be in the trace. The two
        // characters after the prefix are read as hex, so "> 05 B2 05" gives 5, which is level 6.
        const std::string command = "> 05 B2 ";
        const std::size_t at = trace.rfind(command);
        return at == std::string::npos
                   ? -1
                   : std::stoi(trace.substr(at + command.size(), 2), nullptr, 16);
    }
    // Returns the first character of the line that mentions the mouse, which is enough for
    // profiles 1 to 5. On the first line rfind finds no newline, and npos + 1 wraps to 0, the
    // start of the text. The call overwrites out, so check the previous output first.
    std::string ProfileOnTheMouse() {
        EXPECT_EQ(Run({"profiles"}), kCtlOk) << err;
        const std::size_t at = out.find("on the mouse");
        return at == std::string::npos ? "" : out.substr(out.rfind('\n', at) + 1, 1);
    }

    static std::optional<std::string> Env(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    test::TempDir runtime;
    const std::vector<std::pair<const char*, std::optional<std::string>>> saved = {
        {"DBUS_SESSION_BUS_ADDRESS", Env("DBUS_SESSION_BUS_ADDRESS")},
        {"XDG_RUNTIME_DIR", Env("XDG_RUNTIME_DIR")}};
};

struct ProfileCase {
    Args Before;  // run first, each on its own
    const char* Target;
    const char* Said;
    const char* OnTheMouse;
};

TEST_F(CtlSwitchTest, ProfileSwitchesAndStepsWrapAround) {
    const std::vector<ProfileCase> cases = {
        {{}, "3", "Profile 3 is on the mouse\n", "3"},
        {{}, "next", "Profile 2 is on the mouse\n", "2"},
        {{}, "prev", "Profile 5 is on the mouse\n", "5"},
        {{"--simulate", "profile", "5"}, "next", "Profile 1 is on the mouse\n", "1"},
        {{"--simulate", "profile", "4"}, "previous", "Profile 3 is on the mouse\n", "3"},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.Target);
        // Gives each case the same start, so a plain "next" must reach 2 and a plain "prev" must
        // wrap to 5.
        ASSERT_EQ(Run({"--simulate", "profile", "1"}), kCtlOk) << err;
        if (!c.Before.empty()) {
            ASSERT_EQ(Run(c.Before), kCtlOk) << err;
        }
        ASSERT_EQ(Run({"--simulate", "profile", c.Target}), kCtlOk) << err;
        EXPECT_EQ(out, c.Said);
        EXPECT_EQ(ProfileOnTheMouse(), c.OnTheMouse);
    }
}

struct LevelCase {
    const char* Name;
    Args Setting;   // a set command for profile 1, or none
    int MouseSaid;  // 0-based, as currentDpi.ini keeps it
    const char* Target;
    const char* Said;
    int Sent;  // 0-based level byte of the last level command
};

TEST_F(CtlSwitchTest, CpiLevelsSkipTheOnesSwitchedOffAndWrapAround) {
    const std::vector<LevelCase> cases = {
        {"a level by number", {}, 0, "2", "CPI level 2 (2000 CPI) is in use\n", 1},
        {"next", {}, 1, "next", "CPI level 3 (3000 CPI) is in use\n", 2},
        {"next from the last wraps", {}, 5, "next", "CPI level 1 (1000 CPI) is in use\n", 0},
        {"prev from the first wraps", {}, 0, "prev", "CPI level 6 (10000 CPI) is in use\n", 5},
        {"next skips a level switched off",
         {"cpi3.enabled", "off"},
         1,
         "next",
         "CPI level 4 (4000 CPI) is in use\n",
         3},
        {"prev skips it too",
         {"cpi3.enabled", "off"},
         3,
         "prev",
         "CPI level 2 (2000 CPI) is in use\n",
         1},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Switches level 3 on again after a case that turned it off; the case's own setting must
        // therefore come later.
        ASSERT_EQ(Run({"reset", "all"}), kCtlOk) << err;
        ASSERT_EQ(Run({"--simulate", "profile", "1"}), kCtlOk) << err;
        if (!c.Setting.empty()) {
            ASSERT_EQ(Run({"set", "1", c.Setting[0], c.Setting[1]}), kCtlOk) << err;
        }
        // Written last before the command under test, so no preparing command can replace the
        // level.
        MouseSaidLevel(c.MouseSaid);
        ASSERT_EQ(Run({"--simulate", "--trace", "cpi", c.Target}), kCtlOk) << err;
        // Takes the last line, since trace lines come before it. Starting at size - 2 steps over
        // the final newline and finds the one before the message.
        EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), c.Said) << out;
        EXPECT_EQ(LastLevelSent(out), c.Sent) << out;
        EXPECT_NE(test::ReadText(home / "currentDpi.ini").find("DPI=" + std::to_string(c.Sent)),
                  std::string::npos)
            << "the next start knows the level";
    }
}

TEST_F(CtlSwitchTest, ALevelSwitchedOffIsRefusedAndNothingIsSent) {
    ASSERT_EQ(Run({"set", "1", "cpi3.enabled", "off"}), kCtlOk) << err;
    ASSERT_EQ(Run({"--simulate", "--trace", "cpi", "3"}), kCtlFailed);
    EXPECT_NE(err.find("level 3 of profile 1 is switched off"), std::string::npos) << err;
    // -1 means that the trace holds no level command, so the refusal came before anything was sent
    // for it.
    EXPECT_EQ(LastLevelSent(out), -1) << out;
}

TEST_F(CtlSwitchTest, WithoutAReceiverTheSwitchFailsSayingSo) {
    // Without --simulate the command looks for a real receiver, and with no bus it has no program
    // to turn to.
    ASSERT_EQ(Run({"cpi", "2"}), kCtlFailed);
    EXPECT_NE(err.find("no receiver found"), std::string::npos) << err;
}

TEST_F(CtlSwitchTest, BadTargetsAreUsageErrors) {
    const std::vector<Args> cases = {
        {"profile", "0"}, {"profile", "6"}, {"profile", "x"}, {"profile", "2a"}, {"profile"},
        {"cpi", "0"},     {"cpi", "7"},     {"cpi", "-1"},    {"cpi", "nex"},    {"cpi", "1", "2"}};
    for (Args args : cases) {
        // With the emulated mouse present, a missing receiver cannot be the cause of the failure,
        // so the target itself must be refused.
        args.insert(args.begin(), "--simulate");
        EXPECT_EQ(Run(args), kCtlUsage) << args.back() << ": " << out;
        EXPECT_EQ(out, "");
    }
}

}  // namespace
}  // namespace vantrel
