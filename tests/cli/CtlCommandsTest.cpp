/*
 * Drives the profile, macro, set and autostart commands of vantrel-ctl on a temporary state folder
 * and checks the exit status, the printed text and the files left behind. Run executes one command
 * line and leaves its text in out and err; a later Run builds on the files an earlier one wrote.
 * Results are read back with ParseProfileFile or as raw bytes, so the tests do not rely on the
 * program's own report. A profile built by hand needs StoreChecksum after its last change and
 * before its bytes are written. Tables of cases cover the refusals.
 */
#include "cli/CtlCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/IniFile.h"
#include "core/macro/MacroEditor.h"
#include "core/profile/DefaultProfiles.h"
#include "core/profile/ProfileStore.h"
#include "core/settings/Autostart.h"
#include "support/CtlFixture.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

using CtlTest = test::CtlFixture;

TEST_F(CtlTest, ProfilesListsTheFiveAndRepairsOnlyOnce) {
    ASSERT_EQ(Run({"profiles"}), kCtlOk) << err;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_NE(out.find("Default" + std::to_string(n)), std::string::npos);
    }
    EXPECT_NE(out.find("created"), std::string::npos);
    // Read after the first run has created the files; the same time after the second run proves
    // that a valid profile is not written again.
    const auto written = std::filesystem::last_write_time(Pro(1));

    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    // out holds the text of the latest run only, so "created" from the first listing cannot be
    // found here.
    EXPECT_EQ(out.find("created"), std::string::npos) << out;
    EXPECT_NE(out.find("1  Default1              valid     on the mouse"), std::string::npos)
        << out;
    EXPECT_EQ(std::filesystem::last_write_time(Pro(1)), written);
}

TEST_F(CtlTest, ProfilesTellsADamagedFileWasRepaired) {
    // Written before the program has run at all: this slot is found present but unreadable and
    // gets repaired, where a missing one would be created.
    test::WriteText(Pro(2), "damaged");
    ASSERT_EQ(Run({"profiles"}), kCtlOk) << err;
    EXPECT_NE(out.find("2  Default2              repaired"), std::string::npos) << out;
}

TEST_F(CtlTest, ShowPrintsEveryFieldAsTextOrJson) {
    ASSERT_EQ(Run({"show", "2"}), kCtlOk) << err;
    // Text output counts levels from 1 and gives the rate in Hz. The JSON below prints the stored
    // rate code instead, which is the rate divided by 125: 500 Hz is 4.
    for (const char* text :
         {"Profile 2: Default2", "500 Hz", "CPI level in use:          3", "7200 CPI",
          "Btn1  Click", "Btn6  CPI cycle", "550 ms", "Profile colour:            0,9,0"}) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    }
    ASSERT_EQ(Run({"show", "5", "--json"}), kCtlOk) << err;
    for (const char* text : {"\"name\": \"Default5\"", "\"report_rate_code\": 4",
                             "\"function\": \"Right Click\"", "\"double_click_time\": 550",
                             "\"profile_colour\": {\"red\": 9, \"green\": 0, \"blue\": 0}"}) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    }
}

TEST_F(CtlTest, ExportThenImportMovesAProfileBetweenSlots) {
    // No listing ran before this, so export itself must make sure that profile 4 exists.
    ASSERT_EQ(Run({"export", "4", (home / "four.pro").string()}), kCtlOk) << err;
    ASSERT_EQ(Run({"import", (home / "four.pro").string(), "1"}), kCtlOk) << err;
    const auto imported = ParseProfileFile(Pro(1));
    // Stops the test here if the file did not parse, because the lines below dereference the
    // optional.
    ASSERT_TRUE(imported.has_value());
    // The name travels inside the profile and does not follow the slot, so Default1.pro now holds
    // a profile called Default4.
    EXPECT_EQ(imported->Name(), u"Default4");
    EXPECT_EQ(imported->ProfileColor(), (ColourLevels{9, 0, 9}));
}

TEST_F(CtlTest, ImportRejectsAnInvalidFileAndChangesNothing) {
    // Creates the default files, so that there are bytes to compare after the refusals.
    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    const auto before = test::ReadBytes(Pro(2));
    test::WriteText(home / "junk.pro", "not a profile");
    EXPECT_EQ(Run({"import", (home / "junk.pro").string(), "2"}), kCtlFailed);
    EXPECT_NE(err.find("not a valid profile"), std::string::npos) << err;
    EXPECT_EQ(Run({"import", (home / "missing.pro").string(), "2"}), kCtlFailed);
    EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
    EXPECT_EQ(test::ReadBytes(Pro(2)), before);
}

// A profile file with a matching checksum and one field nobody takes.
struct OutOfRangeFile {
    const char* Name;
    // Puts one value out of range in an otherwise valid default profile, so the message can only
    // be about that field.
    std::function<void(MouseProfile&)> Make;
    const char* Message;
};

void PrintTo(const OutOfRangeFile& c, std::ostream* out) {
    *out << c.Name;
}

class CtlImportRefuses : public CtlTest, public ::testing::WithParamInterface<OutOfRangeFile> {};

TEST_P(CtlImportRefuses, NamingTheFieldAndItsValue) {
    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    const auto before = test::ReadBytes(Pro(2));
    // DefaultProfile counts from 0, so this is the fourth profile. It differs from the second one
    // already in slot 2, and an import that went through would show up in the byte comparison.
    MouseProfile odd = DefaultProfile(3);
    GetParam().Make(odd);
    // Has to follow the edit. With a stale checksum the file could be refused for that alone, and
    // the range check would not be reached.
    odd.StoreChecksum();
    test::WriteBytes(home / "odd.pro", {odd.Bytes().begin(), odd.Bytes().end()});

    EXPECT_EQ(Run({"import", (home / "odd.pro").string(), "2"}), kCtlFailed) << out;
    EXPECT_NE(err.find("is not a valid profile"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().Message), std::string::npos) << err;
    EXPECT_EQ(test::ReadBytes(Pro(2)), before);
}

// The messages name the field, the value found and the allowed values. The -50 must come back as
// -50, which requires the field to be read as a signed number.
INSTANTIATE_TEST_SUITE_P(
    Fields, CtlImportRefuses,
    ::testing::Values(OutOfRangeFile{"DoubleClick",
                                     [](MouseProfile& p) { p.SetDoubleClickTime(-50); },
                                     "DoubleClickTime is -50, allowed 200..900"},
                      OutOfRangeFile{"Rate", [](MouseProfile& p) { p.SetReportRate(3); },
                                     "ReportRate is 3, allowed 1, 2, 4, 8"},
                      OutOfRangeFile{"CpiStep",
                                     [](MouseProfile& p) {
                                         // A copy of the level is changed and put back with
                                         // SetCpi. Index 4 is the fifth level, and the message
                                         // uses the same count from 0; Step is an index too, with
                                         // 5 as its highest value.
                                         CpiLevel level = p.Cpi(4);
                                         level.Step = 9;
                                         p.SetCpi(4, level);
                                     },
                                     "CpiLevels[4].Step is 9, allowed 0..5"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CtlTest, ResetRestoresOneOrAllProfiles) {
    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    // The same altered profile goes into slots 1 and 3, so resetting one slot can be told apart
    // from resetting both.
    MouseProfile changed = DefaultProfile(0);
    changed.SetReportRate(8);
    changed.StoreChecksum();
    for (int n : {1, 3}) {
        test::WriteBytes(Pro(n), {changed.Bytes().begin(), changed.Bytes().end()});
    }
    ASSERT_EQ(Run({"reset", "3"}), kCtlOk) << err;
    // Command lines count profiles from 1 and DefaultProfile from 0, so profile 3 is compared with
    // DefaultProfile(2).
    EXPECT_EQ(ParseProfileFile(Pro(3)), DefaultProfile(2));
    // Slot 1 must still have the altered rate: a reset of one profile leaves the other alone.
    EXPECT_EQ(ParseProfileFile(Pro(1))->ReportRate(), 8);
    ASSERT_EQ(Run({"reset", "all"}), kCtlOk) << err;
    EXPECT_EQ(ParseProfileFile(Pro(1)), DefaultProfile(0));
}

struct BadUsage {
    std::vector<std::string> Args;
    int Code;
    const char* Message;
};

// Unlike CtlBadInputTest, this fixture prepares nothing, so each command line meets a fresh state
// folder.
class CtlBadUsage : public CtlTest, public ::testing::WithParamInterface<BadUsage> {};

TEST_P(CtlBadUsage, ExplainsAndFails) {
    EXPECT_EQ(Run(GetParam().Args), GetParam().Code);
    EXPECT_NE(err.find(GetParam().Message), std::string::npos) << err;
}

// "1x" starts with a valid number but must be refused, so the whole argument has to be numeric.
// "all" is a word reset knows, while "none" is read as a profile number and rejected.
INSTANTIATE_TEST_SUITE_P(
    Args, CtlBadUsage,
    ::testing::Values(BadUsage{{"show", "6"}, kCtlUsage, "unknown profile number \"6\""},
                      BadUsage{{"show", "0"}, kCtlUsage, "expected 1 to 5"},
                      BadUsage{{"show", "1x"}, kCtlUsage, "unknown profile number"},
                      BadUsage{{"show", "1", "--xml"}, kCtlUsage, "unknown option"},
                      BadUsage{{"reset", "none"}, kCtlUsage, "unknown profile number"},
                      BadUsage{{"export", "1"}, kCtlUsage, "Usage: vantrel-ctl export"},
                      BadUsage{{"frobnicate"}, kCtlUsage, "unknown command"},
                      BadUsage{{}, kCtlUsage, "Usage: vantrel-ctl"}));

TEST_F(CtlTest, EveryCommandHasHelp) {
    for (const char* command : {"profiles", "show", "export", "import", "reset"}) {
        // The profile commands that need arguments are given none here, so --help must be handled
        // before the arguments are checked.
        ASSERT_EQ(Run({command, "--help"}), kCtlOk);
        EXPECT_NE(out.find(std::string("Usage: vantrel-ctl ") + command), std::string::npos);
    }
    ASSERT_EQ(Run({"--help"}), kCtlOk);
    EXPECT_NE(out.find("Commands:"), std::string::npos);
}

TEST_F(CtlTest, VersionNamesTheProjectVersionAndRunsNoCommand) {
    // The option wins wherever it stands, before a command as well as after another option.
    const std::vector<std::vector<std::string>> lines = {
        {"--version"}, {"--simulate", "--version"}, {"--version", "profiles"}};
    for (const auto& args : lines) {
        ASSERT_EQ(Run(args), kCtlOk) << err;
        EXPECT_EQ(out, std::string("vantrel-ctl ") + VANTREL_PROJECT_VERSION + "\n");
        EXPECT_EQ(err, "");
    }
    // The config folder appears once profiles are loaded, so its absence shows that the "profiles"
    // in the third line was not run.
    EXPECT_FALSE(std::filesystem::exists(home / "config")) << "no profile was loaded or written";
}

TEST_F(CtlTest, BrokenSettingsValueIsReportedWithFileKeyAndValue) {
    // A key that should hold a number holds a word. The settings must be read before the profiles,
    // or the config folder would already exist when the command fails.
    test::WriteText(home / "config.ini", "[Setting]\nCurrentProfile=first\n");
    EXPECT_EQ(Run({"profiles"}), kCtlFailed);
    EXPECT_NE(err.find("config.ini"), std::string::npos) << err;
    EXPECT_NE(err.find("CurrentProfile"), std::string::npos) << err;
    EXPECT_NE(err.find("first"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(home / "config")) << "no profile touched";
}

TEST_F(CtlTest, ExportToAnUnwritablePlaceFails) {
    // Neither "no" nor "no/such" exists, and export is expected to fail instead of creating
    // folders on the way.
    EXPECT_EQ(Run({"export", "1", (home / "no/such/file.pro").string()}), kCtlFailed);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

using CtlMacroTest = test::CtlFixture;

TEST_F(CtlMacroTest, ListsAndShowsMacros) {
    ASSERT_EQ(Run({"macros"}), kCtlOk) << err;
    EXPECT_EQ(out, "The macro library is empty.\n");
    // The editor opens the same library file that the command reads, so the file is the only link
    // between the two.
    MacroEditor editor(home / "config/macro.zef");
    editor.LoadMacroLibrary(true);
    editor.SelectMacro(editor.AddMacro());
    editor.RenameMacro(0, u"Grüße");
    MacroInputs in;
    // The output checked below shows how to read these: 0x100 marks a press and the rest is the
    // key. So 0x17F presses 0x7F, L-CTRL; 0x103 presses 0x03, C; 0x003 and 0x07F release them
    // again.
    in.EventLines = {0x17F, 0x103, 0x003, 0x07F};
    in.RepeatText = "2";
    // The next command reads the library from disk, so this call must also have saved the macro;
    // nothing else here does.
    ASSERT_TRUE(editor.BuildFunction(true, in, true));

    ASSERT_EQ(Run({"macros"}), kCtlOk) << err;
    EXPECT_NE(out.find("1    Grüße"), std::string::npos) << out;
    // Four events and a repeat count of 2, as entered above.
    EXPECT_NE(out.find("4       2, with delays"), std::string::npos) << out;
    ASSERT_EQ(Run({"macros", "show", "Grüße"}), kCtlOk) << err;
    EXPECT_EQ(out,
              "Macro 1: Grüße, repeat 2\n  press   L-CTRL\n  press   C\n  release C\n"
              "  release L-CTRL\n");
    // The name differs only in the case of its first letter, so the lookup must be exact.
    EXPECT_EQ(Run({"macros", "show", "grüße"}), kCtlFailed);
    EXPECT_NE(err.find("no macro named"), std::string::npos);
    EXPECT_EQ(Run({"macros", "list"}), kCtlUsage);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

class CtlSetTest : public test::CtlFixture {
protected:
    // Dereferences the optional unchecked, so call it only when Pro(n) is known to hold a valid
    // profile, as after a successful set.
    MouseProfile Stored(int n) { return *ParseProfileFile(Pro(n)); }
};

// Numbers typed by the user start at 1 and stored ones at 0, so cpi4 is Cpi(3) and level 6 is
// stored as 5. Values from a fixed list are stored as codes: 1000 Hz becomes 8, and a step of
// 10000 becomes index 5.
TEST_F(CtlSetTest, EditsOneFieldAndSavesIt) {
    ASSERT_EQ(Run({"set", "2", "rate", "1000"}), kCtlOk) << err;
    EXPECT_EQ(Stored(2).ReportRate(), 8);
    ASSERT_EQ(Run({"set", "2", "cpi4.step", "10000"}), kCtlOk) << err;
    EXPECT_EQ(Stored(2).Cpi(3).Step, 5);
    ASSERT_EQ(Run({"set", "2", "cpi1.colour", "1,2,3"}), kCtlOk) << err;
    EXPECT_EQ(Stored(2).Cpi(0).Colour, (ColourLevels{1, 2, 3}));
    ASSERT_EQ(Run({"set", "2", "level", "6"}), kCtlOk) << err;
    EXPECT_EQ(Stored(2).SelectedCpiLevel(), 5);
    ASSERT_EQ(Run({"set", "2", "double-click", "700"}), kCtlOk) << err;
    EXPECT_EQ(Stored(2).DoubleClickTime(), 700);
    ASSERT_EQ(Run({"set", "2", "indicator", "on"}), kCtlOk) << err;
    // The indicator ends up in config.ini although the command names a profile, so reading the
    // profile back would not show it.
    EXPECT_EQ(ReadIniString(home / "config.ini", "Setting", "DPI Indicator"), "1");
    EXPECT_EQ(Stored(1).ReportRate(), 4) << "other profiles untouched";
}

TEST_F(CtlSetTest, AssignsButtonsByNameAndKeepsTheLeftClick) {
    // Button 1 holds the only left click by default, and losing it would leave the user unable to
    // click. This is a failure and not a usage error, because the same command succeeds once
    // another button has the click.
    EXPECT_EQ(Run({"set", "1", "button", "1", "Copy"}), kCtlFailed);
    EXPECT_NE(err.find("only left click"), std::string::npos) << err;
    // Gives button 4 the click first; that is what lets the next command reassign button 1. The
    // lower-case spelling is accepted too.
    ASSERT_EQ(Run({"set", "1", "button", "4", "click"}), kCtlOk) << err;
    ASSERT_EQ(Run({"set", "1", "button", "1", "Copy"}), kCtlOk) << err;
    EXPECT_EQ(Stored(1).Slot(0).Function().LabelString(), 36);
    ASSERT_EQ(Run({"set", "1", "button", "2", "Repeat"}), kCtlOk) << "by menu item";
    EXPECT_EQ(Stored(1).Slot(1).Function().LabelString(), 42);
    // The name is known, but a bare name does not say which keys to combine, so it is refused as a
    // usage error.
    EXPECT_EQ(Run({"set", "1", "button", "2", "Combo Key"}), kCtlUsage) << "needs the editor";
    EXPECT_EQ(Run({"set", "1", "button", "7", "Copy"}), kCtlUsage);

    MacroEditor editor(home / "config/macro.zef");
    editor.LoadMacroLibrary(true);
    editor.SelectMacro(editor.AddMacro());
    editor.RenameMacro(0, u"Burst");
    // Needed before the next command, which finds macros by name in the saved file and not in this
    // editor.
    editor.SaveMacroLibrary();
    ASSERT_EQ(Run({"set", "1", "button", "5", "Burst"}), kCtlOk) << err;
    // Button 5 is slot 4, and the slot takes over the name of the macro as well as its function.
    EXPECT_EQ(Stored(1).Slot(4).SlotName(), u"Burst");
    EXPECT_EQ(Stored(1).Slot(4).Function().Kind(), FunctionCategory::Macro);
}

// No status field is needed, since each of these cases must end with kCtlUsage.
struct BadSet {
    std::vector<std::string> Args;
    const char* Message;
};

class CtlSetBad : public CtlSetTest, public ::testing::WithParamInterface<BadSet> {};

TEST_P(CtlSetBad, RefusesWithAClearMessage) {
    EXPECT_EQ(Run(GetParam().Args), kCtlUsage);
    EXPECT_NE(err.find(GetParam().Message), std::string::npos) << err;
}

// Several cases sit one step past a limit: speed 21 of 20, CPI level 7 of 6, colour level 10 of 9
// and profile 6 of 5.
INSTANTIATE_TEST_SUITE_P(
    Args, CtlSetBad,
    ::testing::Values(BadSet{{"set", "1", "rate", "300"}, "125, 250, 500 or 1000"},
                      BadSet{{"set", "1", "pointer-speed", "21"}, "from 1 to 20"},
                      BadSet{{"set", "1", "cpi7.step", "1000"}, "unknown setting"},
                      BadSet{{"set", "1", "colour", "9,9"}, "three levels"},
                      BadSet{{"set", "1", "colour", "9,9,10"}, "from 0 to 9"},
                      BadSet{{"set", "1", "trails", "maybe"}, "on or off"},
                      BadSet{{"set", "6", "rate", "500"}, "unknown profile number"}));

TEST_F(CtlTest, AutostartWritesAnEntryThatStartsThisProgramInTheTray) {
    TempDir config;
    // Points the user's configuration folder at a temporary one, so the test cannot touch the
    // autostart entry of the person running it.
    user.XdgConfigHome = config.Path().string();
    const auto entry = config / "autostart/org.vantrel.Vantrel.desktop";
    ASSERT_EQ(Run({"autostart", "status"}), kCtlOk) << err;
    EXPECT_NE(out.find("Autostart off"), std::string::npos) << out;

    ASSERT_EQ(Run({"autostart", "on"}), kCtlOk) << err;
    EXPECT_NE(out.find("Autostart on"), std::string::npos) << out;
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The line breaks at both ends make this match a complete Exec line. The entry carries --home
    // so that a start at login uses the same state folder, and ends with the word Hide, which
    // ParseCommandLine recognises. Both paths go through ExecArgument, so paths that need quoting
    // still match.
    EXPECT_NE(text.find("\nExec=" + ExecArgument((exe / "vantrel").string()) + " --home " +
                        ExecArgument(home.Path().string()) + " Hide\n"),
              std::string::npos)
        << text;

    ASSERT_EQ(Run({"autostart", "off"}), kCtlOk) << err;
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_NE(out.find("Autostart off"), std::string::npos) << out;
}

TEST_F(CtlTest, AutostartRefusesOtherWordsAndReportsAnUnwritableFolder) {
    TempDir config;
    user.XdgConfigHome = config.Path().string();
    EXPECT_EQ(Run({"autostart", "maybe"}), kCtlUsage);
    EXPECT_NE(err.find("on, off or status"), std::string::npos) << err;
    EXPECT_EQ(Run({"autostart"}), kCtlUsage);
    // The unnamed stream is closed at the end of this statement, so a regular file is in place
    // before the command tries to use that name as a folder.
    std::ofstream(config / "autostart") << "a file where the folder should be";
    EXPECT_EQ(Run({"autostart", "on"}), kCtlFailed);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
}  // namespace vantrel
