/*
 * Pins down the file helpers: atomic writing, bounded reading, moving without overwriting and
 * probing a folder for write access. Each test prepares a TempDir, makes a call and then compares
 * both the contents and the directory listing, because a leftover temporary would show only in the
 * listing. Failures must leave existing files as they were and, where an error code is passed, say
 * why. Successful writes also clear away temporaries that earlier writes of the same file left.
 */
#include "core/common/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::Names;
using test::TempDir;

TEST(AtomicWriteFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    test::WriteText(dir / "a.ini", "old content that is longer than the new one");
    ASSERT_TRUE(AtomicWriteFile(dir / "a.ini", std::string_view("new")));
    EXPECT_EQ(test::ReadText(dir / "a.ini"), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(AtomicWriteFile, FailsWithoutTouchingAnythingWhenTheFolderIsMissing) {
    TempDir dir;
    EXPECT_FALSE(AtomicWriteFile(dir / "missing/a.ini", std::string_view("x")));
    // The missing parent must not be created on the way to the failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(AtomicWriteFile, KeepsAReadOnlyFileAndSaysWhy) {
    using std::filesystem::perms;
    TempDir dir;
    const std::filesystem::path file = dir / "Default2.pro";
    test::WriteText(file, "kept");
    // Read-only for everyone: root, who may write anything, still leaves it alone.
    std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    std::error_code error;
    EXPECT_FALSE(AtomicWriteFile(file, "new", 3, error));
    // Replacing a file by renaming needs write permission on the folder, not on the file, so the
    // refusal cannot be left to the rename.
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(test::ReadText(file), "kept");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Default2.pro"}) << "no temporary";
    // The text names the path in quotes and then the system's message, so it needs the error of
    // the failed call unchanged.
    EXPECT_EQ(WriteFailureText(file, error),
              "cannot write \"" + file.string() + "\": " + error.message());
}

TEST(AtomicWriteFile, SaysWhyAMissingFolderFailed) {
    TempDir dir;
    std::error_code error;
    EXPECT_FALSE(AtomicWriteFile(dir / "missing/a.ini", "x", 1, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // error still holds the failure from above, so this also shows that success resets it.
    ASSERT_TRUE(AtomicWriteFile(dir / "a.ini", "x", 1, error));
    EXPECT_FALSE(error) << "a write that worked clears the error";
}

// A temporary is named with a dot, the file's name, another dot and six letters or digits. For
// "a.ini", ".a.ini.Ab12Cd" fits and is removed; each name in kept breaks one part of that pattern.
TEST(AtomicWriteFile, RemovesTheTemporariesOfKilledWritesOfTheSameFileOnly) {
    TempDir dir;
    test::WriteText(dir / ".a.ini.Ab12Cd", "a killed write");
    test::WriteText(dir / ".a.ini.zz99ZZ", "another");
    const std::vector<std::string> kept = {
        ".a.ini.Ab12C",    // not a temporary's length
        ".a.ini.Ab-2Cd",   // not mkstemp's letters
        ".b.ini.Ab12Cd",   // another file's
        "a.ini.Ab12Cde",   // not hidden
        ".a.ini.Ab12Cd.x"  // longer
    };
    for (const auto& name : kept) {
        test::WriteText(dir / name, "keep");
    }
    // "Folder" has six letters, so the name fits the pattern; it must survive because it is a
    // directory.
    std::filesystem::create_directory(dir / ".a.ini.Folder");

    ASSERT_TRUE(AtomicWriteFile(dir / "a.ini", std::string_view("new")));
    std::vector<std::string> expected = kept;
    expected.push_back(".a.ini.Folder");
    expected.push_back("a.ini");
    // The listing is compared element by element, so the expected names have to be in sorted order
    // too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_EQ(test::ReadText(dir / "a.ini"), "new");
}

TEST(ReadFileBytes, StopsAtTheLimitSoALongerFileShowsItself) {
    TempDir dir;
    test::WriteText(dir / "f", "abcdef");
    // Six bytes with a limit of 4 give 4, without an error. A caller that accepts up to N bytes
    // can ask for N + 1 and treat a full result as too long.
    EXPECT_EQ(ReadFileBytes(dir / "f", 4)->size(), 4u);
    EXPECT_EQ(ReadFileBytes(dir / "f", 100)->size(), 6u);
}

TEST(ReadFileBytes, ReportsAMissingFileOrAFolderAsUnreadable) {
    TempDir dir;
    EXPECT_FALSE(ReadFileBytes(dir / "none", 10).has_value());
    EXPECT_FALSE(ReadFileBytes(dir.Path(), 10).has_value());
}

TEST(AtomicWriteFile, ANameThatIsAFolderOrNothingIsRefusedAndLeavesNoTemporary) {
    TempDir dir;
    // With an empty file name the temporary pattern shrinks to two dots and six characters, which
    // this name fits. A refused write must not clean it up.
    test::WriteText(dir / "..Ab12Cd", "looks like a temporary of a nameless file");
    // Both paths end in a separator, so neither has a file name to write to.
    for (const std::string& path : {(dir.Path() / "").string(), (dir / "folder/").string()}) {
        EXPECT_FALSE(AtomicWriteFile(path, std::string_view("new"))) << path;
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"..Ab12Cd"});
}

TEST(AtomicWriteFile, NeverReplacesAFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::error_code error;
    EXPECT_FALSE(AtomicWriteFile(dir / "folder", "new", 3, error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"folder"}) << "no temporary";
}

TEST(AtomicWriteFile, WritesNamesOutsideAsciiBesideOthersAndLeavesNoTemporary) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / std::filesystem::path(u8"Prüfung-设置.ini");
    // A neighbour with a name outside ASCII: looking through the folder for old temporaries must
    // cope with it and leave it there.
    test::WriteText(dir.Path() / std::filesystem::path(u8"другой.pro"), "someone else's");
    ASSERT_TRUE(AtomicWriteFile(file, std::string_view("first")));
    ASSERT_TRUE(AtomicWriteFile(file, std::string_view("second")));
    EXPECT_EQ(test::ReadText(file), "second");
    EXPECT_EQ(ReadFileBytes(file, 100)->size(), 6u);
    // Just the written file and its neighbour; the second write replaced the first.
    EXPECT_EQ(Names(dir.Path()).size(), 2u);
}

TEST(MoveWithoutReplacing, MovesOnlyWhereNothingIsInTheWay) {
    struct Case {
        const char* Name;
        bool TargetExists;
        std::errc Expected;
    };
    for (const Case& c :
         {Case{"free", false, std::errc{}}, Case{"taken", true, std::errc::file_exists}}) {
        TempDir dir;
        test::WriteText(dir / "from", "moved");
        if (c.TargetExists) {
            test::WriteText(dir / "to", "in the way");
        }
        const std::error_code error = MoveWithoutReplacing(dir / "from", dir / "to");
        EXPECT_EQ(error, c.Expected) << c.Name;
        EXPECT_EQ(test::ReadText(dir / "to"), c.TargetExists ? "in the way" : "moved") << c.Name;
        // The source stays exactly when the target was taken, so a refused move loses neither
        // file.
        EXPECT_EQ(std::filesystem::exists(dir / "from"), c.TargetExists) << c.Name;
    }
}

TEST(CanWriteIn, TellsAWritableFolderFromAMissingOneAndLeavesNothingBehind) {
    TempDir dir;
    EXPECT_TRUE(CanWriteIn(dir.Path()));
    EXPECT_TRUE(Names(dir.Path()).empty()) << "the probe was left";
    EXPECT_FALSE(CanWriteIn(dir / "missing"));
}

}  // namespace
}  // namespace vantrel
