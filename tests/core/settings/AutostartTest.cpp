/*
 * Checks the autostart entry: how arguments are quoted, which command it runs, where it lives, and
 * how it is switched on and off. Quoting is tested as a round trip: ExecArgument's result is
 * unescaped as a desktop entry value, split by a real shell and compared with the argument that
 * went in. The remaining tests write real files in temporary folders and ask AutostartEnabled what
 * it makes of them.
 */
#include "core/settings/Autostart.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

// The Exec value as a launcher reads it: string escapes and %% undone. What is left is also a
// POSIX shell command line, which lets the shell split it as a launcher would.
std::string UnescapeValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash in the last position has nothing to escape and is copied as it is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            // Stepping past the escaped character keeps the second of two backslashes from opening
            // another escape.
            const char next = value[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') {
            // One % is kept, and this step plus the loop's own passes both, so 50%% becomes 50%.
            out += value[i++];
        } else {
            out += value[i];
        }
    }
    return out;
}

// Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string SingleQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::vector<std::string> SplitByShell(const std::string& commandLine) {
    // The command line goes in unquoted so that the shell splits it. Every word is printed with a
    // NUL behind it, which keeps spaces and tabs inside a word apart from the word's end.
    const std::string loop = "for a in " + commandLine + "; do printf '%s\\0' \"$a\"; done";
    // popen hands its text to a shell of its own, so the loop is quoted once more to reach the
    // inner shell whole. pclose as the deleter also waits for the child.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("/bin/sh -c " + SingleQuoted(loop)).c_str(), "r"), pclose);
    std::string all;
    std::array<char, 256> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        // The count is passed because the data holds NULs, at which a plain string append would
        // stop.
        all.append(buffer.data(), n);
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1) {
        words.push_back(all.substr(start, end - start));
    }
    return words;
}

TEST(Autostart, ArgumentsComeBackWhole) {
    for (const std::string argument :
         {"plain", "/opt/my apps/vantrel", "it's", "say \"hi\"", "$HOME", "back\\slash", "50%",
          "`date`", "semi;colon", "tab\there", "~user", "a*b?"}) {
        SCOPED_TRACE(argument);
        const std::string value = ExecArgument(argument);
        // A raw line break would end the Exec line early.
        EXPECT_EQ(value.find('\n'), std::string::npos);
        EXPECT_EQ(SplitByShell(UnescapeValue(value)), std::vector<std::string>{argument});
    }
}

TEST(Autostart, QuotingFollowsTheDesktopEntryRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"/a b", "\"/a b\""},
        {"$x", "\"\\\\$x\""},  // \$ inside quotes, then the backslash escaped as a value
        {"100%", "100%%"},     // no reserved character, but a field-code escape
        {"say \"hi\"", "\"say \\\\\"hi\\\\\"\""},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(ExecArgument(argument), expected) << argument;
    }
}

TEST(Autostart, EntryLivesInTheUserAutostartFolder) {
    EXPECT_EQ(AutostartFile({"/cfg", "/home/u"}),
              std::filesystem::path("/cfg/autostart/org.vantrel.Vantrel.desktop"));
    EXPECT_EQ(AutostartFile({std::nullopt, "/home/u"}),
              std::filesystem::path("/home/u/.config/autostart/org.vantrel.Vantrel.desktop"));
}

TEST(Autostart, ExecNamesTheProgramByNameOnlyWhenPathFindsThatVeryFile) {
    TempDir bin, other;
    // Both folders hold a program of the same name, but only bin is on the path, so a match by
    // name alone is not enough for the short form.
    for (const auto* dir : {&bin, &other}) {
        std::ofstream(*dir / "vantrel") << "#!/bin/sh\n";
    }
    const std::string path = "/nonexistent:" + bin.Path().string();
    EXPECT_EQ(AutostartExec(bin / "vantrel", std::nullopt, path), "vantrel Hide");
    EXPECT_EQ(AutostartExec(other / "vantrel", std::nullopt, path),
              ExecArgument((other / "vantrel").string()) + " Hide");
    EXPECT_EQ(AutostartExec(bin / "vantrel", std::nullopt, std::nullopt),
              ExecArgument((bin / "vantrel").string()) + " Hide");
    EXPECT_EQ(AutostartExec(bin / "vantrel", std::filesystem::path("/data/my mouse"), path),
              "vantrel --home \"/data/my mouse\" Hide");
}

TEST(Autostart, SwitchingOnWritesTheEntryAndOffRemovesIt) {
    TempDir config;
    const auto file = AutostartFile({config.Path().string(), std::nullopt});
    EXPECT_FALSE(AutostartEnabled(file));
    // The autostart folder is not there yet, so switching on has to create it too.
    ASSERT_TRUE(SetAutostart(file, true, "vantrel Hide"));
    EXPECT_TRUE(AutostartEnabled(file));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\nExec=vantrel Hide\n"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    ASSERT_TRUE(SetAutostart(file, false, {}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(SetAutostart(file, false, {})) << "already off";
}

TEST(Autostart, AnEntryTheDesktopWasToldToSkipIsOff) {
    TempDir config;
    const auto file = config / "entry.desktop";
    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        // Opening the file for writing empties it, so each round sees just its own mark.
        std::ofstream(file) << "[Desktop Entry]\nExec=vantrel Hide\n" << line << "\n";
        EXPECT_FALSE(AutostartEnabled(file)) << line;
    }
}

TEST(Autostart, AnUnwritableFolderIsReportedAndLeavesNothing) {
    TempDir config;
    // A regular file takes the folder's name, so creating the folder fails whatever rights the
    // test runs with.
    std::ofstream(config / "autostart") << "a file where the folder should be";
    const auto file = AutostartFile({config.Path().string(), std::nullopt});
    EXPECT_FALSE(SetAutostart(file, true, "vantrel Hide"));
    EXPECT_FALSE(AutostartEnabled(file));
}

}  // namespace
}  // namespace vantrel
