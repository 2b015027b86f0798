// vantrel-ctl given wrong arguments, foreign files where it reads or writes one, and a state
// folder it cannot use: every case ends with a message and status 1 or 2, never a crash or a
// wait, and leaves the profiles as they were.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli/CtlCommands.h"
#include "core/macro/MacroLibrary.h"
#include "core/profile/ProfileStore.h"
#include "support/CtlFixture.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Snapshot = std::map<std::string, std::string>;

// Bigger than anything the program reads, smaller than a test should write: a sparse file.
constexpr std::uintmax_t kHugeFileBytes = std::uintmax_t{1} << 30;
// A fixed seed makes the same garbage in every run, so a failure can be repeated.
constexpr unsigned kGarbageSeed = 7;
constexpr uint8_t kGarbageByte = 0xA5;
// Planted wherever a file must survive; reading the same text back shows that nothing wrote over
// it.
const std::string kSomeonesFile = "someone's file";

// Adds a second temporary folder holding one unusable item of several kinds. It is separate from
// home, so a snapshot of home covers the program's own state and none of these items.
class CtlBadInputTest : public test::CtlFixture {
protected:
    test::TempDir files;

    // Both listings run first, so the default profiles and the empty macro library exist before a
    // test takes its snapshot. Otherwise a refused command that merely created them would look
    // like one that changed something. A failed ASSERT here also skips the test body.
    void SetUp() override {
        ASSERT_EQ(Run({"profiles"}), kCtlOk) << err;
        ASSERT_EQ(Run({"macros"}), kCtlOk) << err;  // writes the empty library
        std::filesystem::create_directory(files / "folder");
        test::WriteText(files / "folder" / "inside", kSomeonesFile);
        test::WriteText(files / "empty", "");
        std::mt19937 random(kGarbageSeed);
        // As long as a profile, so the content and not the length has to give the file away.
        std::vector<uint8_t> garbage(kProfileSize);
        for (auto& byte : garbage) {
            // The generator yields 32 bits at a time; the cast keeps the low 8.
            byte = static_cast<uint8_t>(random());
        }
        test::WriteBytes(files / "garbage", garbage);
        // resize_file needs an existing file, hence the empty one first; growing it then adds a
        // hole instead of written data.
        test::WriteText(files / "huge", "");
        std::filesystem::resize_file(files / "huge", kHugeFileBytes);
        // Nobody holds the other end of this pipe. A plain blocking open of it would wait forever,
        // so a command that does not look at the file type first hangs the test.
        ASSERT_EQ(::mkfifo((files / "pipe").c_str(), S_IRUSR | S_IWUSR), 0);
    }

    // "@name" stands for that item of the prepared files.
    std::vector<std::string> Expand(std::vector<std::string> args) const {
        for (auto& arg : args) {
            // Only the leading '@' is dropped, so "@empty/x.pro" becomes a path that runs through
            // a regular file, and "@missing" names an item that SetUp never creates. Other
            // arguments pass through as they are.
            if (arg.starts_with("@")) {
                arg = (files / arg.substr(1)).string();
            }
        }
        return args;
    }

    // Maps the path of each regular file under home to its content, so an added, removed or
    // changed file makes two snapshots differ. Folders and pipes are not recorded, and a pipe
    // could not be read here without blocking.
    Snapshot Home() const {
        Snapshot out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
            if (entry.is_regular_file()) {
                out[entry.path().string()] = test::ReadText(entry.path());
            }
        }
        return out;
    }

    // Each item is checked by what a careless command would alter: the text inside the folder, the
    // type of the pipe, the size of the other two. The huge file is compared by size alone because
    // reading it would mean loading 1 GiB.
    void ExpectPreparedFilesUntouched() {
        EXPECT_EQ(test::ReadText(files / "folder" / "inside"), kSomeonesFile);
        EXPECT_TRUE(std::filesystem::is_fifo(files / "pipe")) << "the pipe was replaced";
        EXPECT_EQ(std::filesystem::file_size(files / "huge"), kHugeFileBytes);
        EXPECT_EQ(std::filesystem::file_size(files / "empty"), 0u);
    }
};

// One refused command line. Name becomes part of the test name, so it must be unique and made of
// letters and digits; Code is the expected exit status and Message a piece of the expected error
// text.
struct BadInput {
    const char* Name;
    std::vector<std::string> Args;
    int Code;
    const char* Message;
};

// Googletest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* out) {
    *out << c.Name;
}

// WithParamInterface is used because the fixture already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class CtlRefuses : public CtlBadInputTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(CtlRefuses, WithAMessageAndNothingChanged) {
    const BadInput& c = GetParam();
    // Taken after SetUp and before the command, so the comparison below sees only what this one
    // command did.
    const Snapshot before = Home();
    EXPECT_EQ(Run(Expand(c.Args)), c.Code) << out;
    EXPECT_NE(err.find(c.Message), std::string::npos) << err;
    // One of these two openings is required, so the bare text of an escaped exception does not
    // pass even if it contains the expected words.
    EXPECT_TRUE(err.starts_with("vantrel-ctl: ") || err.starts_with("Usage: vantrel-ctl"))
        << "not one of the program's messages: " << err;
    EXPECT_EQ(Home(), before);
    ExpectPreparedFilesUntouched();
}

// Arguments that are wrong in themselves end with kCtlUsage; well-formed requests that fail on a
// file or a macro name end with kCtlFailed. ImportToProfileSeven names a garbage file too but
// expects the number to be refused, so the number is judged before the content.
// 99999999999999999999 is larger than a 64-bit integer holds and must get the same answer as 7,
// not wrap round to some valid number.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CtlRefuses,
    ::testing::Values(
        BadInput{"ImportAFolder", {"import", "@folder", "1"}, kCtlFailed, "cannot read"},
        BadInput{"ImportAPipe", {"import", "@pipe", "1"}, kCtlFailed, "cannot read"},
        BadInput{"ImportNothing", {"import", "@missing", "1"}, kCtlFailed, "cannot read"},
        BadInput{"ImportAnEmptyFile", {"import", "@empty", "1"}, kCtlFailed, "not a valid profile"},
        BadInput{"ImportGarbage", {"import", "@garbage", "1"}, kCtlFailed, "not a valid profile"},
        BadInput{"ImportAHugeFile", {"import", "@huge", "2"}, kCtlFailed, "not a valid profile"},
        BadInput{"ExportOverAFolder", {"export", "1", "@folder"}, kCtlFailed, "cannot write"},
        BadInput{"ExportOverAPipe", {"export", "1", "@pipe"}, kCtlFailed, "cannot write"},
        BadInput{"ExportIntoAFile", {"export", "1", "@empty/x.pro"}, kCtlFailed, "cannot write"},
        BadInput{"ImportWithoutArguments", {"import"}, kCtlUsage, "Usage: vantrel-ctl import"},
        BadInput{"ImportWithoutNumber", {"import", "@garbage"}, kCtlUsage, "Usage"},
        BadInput{"ImportToProfileSeven", {"import", "@garbage", "7"}, kCtlUsage, "expected 1 to 5"},
        BadInput{"ImportTooMany", {"import", "@empty", "1", "2"}, kCtlUsage, "Usage"},
        BadInput{"ExportToNowhere", {"export", "1", ""}, kCtlFailed, "cannot write"},
        BadInput{"ShowBinary", {"show", "\xFF\xFE"}, kCtlUsage, "unknown profile number"},
        BadInput{"ShowHugeNumber", {"show", "99999999999999999999"}, kCtlUsage, "expected 1 to 5"},
        BadInput{"ShowNegative", {"show", "-1"}, kCtlUsage, "expected 1 to 5"},
        BadInput{"ShowEmpty", {"show", ""}, kCtlUsage, "expected 1 to 5"},
        BadInput{"ResetNothing", {"reset"}, kCtlUsage, "Usage: vantrel-ctl reset"},
        BadInput{"ResetTwo", {"reset", "1", "2"}, kCtlUsage, "Usage: vantrel-ctl reset"},
        BadInput{"SetWithoutValue", {"set", "1", "rate"}, kCtlUsage, "Usage: vantrel-ctl set"},
        BadInput{"SetAWord", {"set", "1", "rate", "fast"}, kCtlUsage, "rate takes"},
        BadInput{"SetBinary", {"set", "1", "colour", "\xFF\x01"}, kCtlUsage, "colour takes"},
        BadInput{"SetUnknownKey", {"set", "1", "cpi9.step", "1000"}, kCtlUsage, "unknown setting"},
        BadInput{"SetProfileNine", {"set", "9", "rate", "125"}, kCtlUsage, "expected 1 to 5"},
        BadInput{"MacrosShowNothing", {"macros", "show"}, kCtlUsage, "usage"},
        BadInput{"MacrosOtherWord", {"macros", "list"}, kCtlUsage, "usage"},
        BadInput{"MacroBinaryName", {"macros", "show", "\xFF\xFE"}, kCtlFailed, "no macro named"},
        BadInput{"ApplyProfileNine", {"--simulate", "apply", "9"}, kCtlUsage, "expected 1 to 5"},
        BadInput{
            "StatusWaitWord", {"--simulate", "status", "--wait", "x"}, kCtlUsage, "--wait needs"},
        BadInput{"StatusWaitNegative",
                 {"--simulate", "status", "--wait", "-5"},
                 kCtlUsage,
                 "--wait needs"},
        BadInput{"AutostartMaybe", {"autostart", "maybe"}, kCtlUsage, "autostart takes"},
        BadInput{"UnknownOption", {"--bogus", "profiles"}, kCtlUsage, "unknown option"},
        BadInput{"UnknownCommand", {"\xFF"}, kCtlUsage, "unknown command"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A state folder the program cannot use. Break returns the file that must survive as it was.
struct BrokenHome {
    const char* Name;
    // Called in the test body, after SetUp has filled the folder, so each breaker starts from the
    // default files.
    std::function<std::filesystem::path(const std::filesystem::path& home)> Break;
    std::vector<std::string> Args;
    const char* Message;
};

void PrintTo(const BrokenHome& c, std::ostream* out) {
    *out << c.Name;
}

class CtlBrokenHome : public CtlBadInputTest, public ::testing::WithParamInterface<BrokenHome> {};

TEST_P(CtlBrokenHome, SaysItCannotWriteAndKeepsWhatIsThere) {
    const BrokenHome& c = GetParam();
    const std::filesystem::path kept = c.Break(home.Path());
    // Only a regular file is read, since reading the pipe would block; for other types the text
    // stays empty and the type alone is compared.
    const std::string keptText = std::filesystem::is_regular_file(kept) ? test::ReadText(kept) : "";
    // symlink_status does not follow links, so a link put in place of the file would also count as
    // a replacement.
    const auto keptType = std::filesystem::symlink_status(kept).type();

    EXPECT_EQ(Run(c.Args), kCtlFailed) << out;
    EXPECT_NE(err.find(c.Message), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::symlink_status(kept).type(), keptType) << "replaced";
    if (keptType == std::filesystem::file_type::regular) {
        EXPECT_EQ(test::ReadText(kept), keptText);
    }
}

// Puts a regular file where the folder belongs, so no path below it can be opened or created.
// remove_all is needed because SetUp has left profiles inside.
std::filesystem::path ConfigIsAFile(const std::filesystem::path& home) {
    std::filesystem::remove_all(home / "config");
    test::WriteText(home / "config", kSomeonesFile);
    return home / "config";
}

// The profile has to go first, because mkfifo fails on a name that exists. A blocking open for
// writing would then wait for a reader, so the program must refuse by file type.
std::filesystem::path ProfileIsAPipe(const std::filesystem::path& home) {
    const auto first = home / "config" / "Default1.pro";
    std::filesystem::remove(first);
    ::mkfifo(first.c_str(), S_IRUSR | S_IWUSR);
    return first;
}

// Puts a folder that is not empty in the profile's place. The file inside is the one returned,
// since it would be lost if the program cleared the way with a recursive delete.
std::filesystem::path ProfileIsAFolder(const std::filesystem::path& home) {
    const auto first = home / "config" / "Default1.pro";
    std::filesystem::remove(first);
    test::WriteText(first / "inside", kSomeonesFile);
    return first / "inside";
}

// Read-only for everyone, so that root too leaves it alone.
std::filesystem::path ReadOnly(const std::filesystem::path& file) {
    using std::filesystem::perms;
    // Replaces all permission bits, leaving mode 0444. The mode alone does not stop a replacement
    // by rename, which needs write access only to the folder, so the tests also compare the
    // content afterwards.
    std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    return file;
}

std::filesystem::path SecondProfileIsReadOnly(const std::filesystem::path& home) {
    return ReadOnly(home / "config" / "Default2.pro");
}

// permissions() throws for a missing file, so config.ini must exist by the end of SetUp.
std::filesystem::path ConfigIniIsReadOnly(const std::filesystem::path& home) {
    return ReadOnly(home / "config.ini");
}

// The indicator is kept in config.ini and not in a profile, so that case is stopped by the
// read-only ini although its command names profile 1. The read-only profile cases also expect the
// system's reason after the quoted path, while the others settle for "cannot write".
INSTANTIATE_TEST_SUITE_P(
    Homes, CtlBrokenHome,
    ::testing::Values(
        BrokenHome{"ConfigIsAFileProfiles", ConfigIsAFile, {"profiles"}, "cannot write"},
        BrokenHome{"ConfigIsAFileReset", ConfigIsAFile, {"reset", "all"}, "cannot write"},
        BrokenHome{"ConfigIsAFileSet", ConfigIsAFile, {"set", "1", "rate", "125"}, "cannot write"},
        BrokenHome{"ProfileIsAPipe", ProfileIsAPipe, {"profiles"}, "cannot write"},
        BrokenHome{"ProfileIsAFolder", ProfileIsAFolder, {"profiles"}, "cannot write"},
        BrokenHome{"ReadOnlyProfileSet",
                   SecondProfileIsReadOnly,
                   {"set", "2", "level", "5"},
                   "Default2.pro\": Permission denied"},
        BrokenHome{"ReadOnlyProfileReset",
                   SecondProfileIsReadOnly,
                   {"reset", "2"},
                   "Default2.pro\": Permission denied"},
        BrokenHome{"ReadOnlyConfigIndicator",
                   ConfigIniIsReadOnly,
                   {"set", "1", "indicator", "on"},
                   "config.ini\""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CtlBadInputTest, AnExportOverAReadOnlyFileFailsAndKeepsIt) {
    test::WriteText(files / "mine.pro", kSomeonesFile);
    ReadOnly(files / "mine.pro");
    EXPECT_EQ(Run(Expand({"export", "1", "@mine.pro"})), kCtlFailed);
    // The match starts at the file name because the temporary folder in front of it differs from
    // run to run.
    EXPECT_NE(err.find("mine.pro\": Permission denied"), std::string::npos) << err;
    EXPECT_EQ(test::ReadText(files / "mine.pro"), kSomeonesFile);
}

TEST_F(CtlBadInputTest, AProfileListingOfAFolderItCannotWriteShowsTheStateOnce) {
    ConfigIsAFile(home.Path());
    EXPECT_EQ(Run({"profiles"}), kCtlFailed);
    // Two columns meet here: "not saved", padded to ten characters, is the state of the file, and
    // "on the mouse" marks the current profile. The listing is still printed although the command
    // fails.
    EXPECT_NE(out.find("1  Default1              not saved on the mouse"), std::string::npos)
        << out;
    // Counts lines of error text: none of the five profiles can be written, yet the shared cause
    // may be reported only once.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "told once: " << err;
}

TEST_F(CtlBadInputTest, GarbageInTheSettingsOrMacroFilesIsSetAsideOrIgnoredNotFatal) {
    // Exactly the size of a real library, so a check of the length alone would accept it.
    const std::vector<uint8_t> garbage(MacroLibrary::kSize, kGarbageByte);
    test::WriteBytes(home / "config" / "macro.zef", garbage);
    // Mixes bytes that are not text, a NUL among them, with the brackets and '=' of ini syntax, so
    // the parser cannot simply skip the file as free of sections and keys.
    test::WriteBytes(home / "config.ini", {0xFF, 0xFE, 0x00, '[', 0x01, ']', '=', '\n'});
    EXPECT_EQ(Run({"macros"}), kCtlOk) << err;
    EXPECT_NE(out.find("empty"), std::string::npos) << out;
    // The old bytes must reach the .damaged file unchanged, while the listing above goes on with
    // an empty library.
    EXPECT_EQ(test::ReadBytes(home / "config" / "macro.zef.damaged"), garbage)
        << "the damaged library is kept for the user";
}

}  // namespace
}  // namespace vantrel
