#include "core/common/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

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
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(AtomicWriteFile, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    test::WriteText(dir / "a.pro", "old");
    std::filesystem::permissions(
        dir / "a.pro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(AtomicWriteFile(dir / "a.pro", std::string_view("new")));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a.pro").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(test::ReadText(file), "kept");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Default2.pro"}) << "no temporary";
    EXPECT_EQ(WriteFailureText(file, error),
              "cannot write \"" + file.string() + "\": " + error.message());
}

TEST(AtomicWriteFile, SaysWhyAMissingFolderFailed) {
    TempDir dir;
    std::error_code error;
    EXPECT_FALSE(AtomicWriteFile(dir / "missing/a.ini", "x", 1, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    ASSERT_TRUE(AtomicWriteFile(dir / "a.ini", "x", 1, error));
    EXPECT_FALSE(error) << "a write that worked clears the error";
}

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
    std::filesystem::create_directory(dir / ".a.ini.Folder");

    ASSERT_TRUE(AtomicWriteFile(dir / "a.ini", std::string_view("new")));
    std::vector<std::string> expected = kept;
    expected.push_back(".a.ini.Folder");
    expected.push_back("a.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_EQ(test::ReadText(dir / "a.ini"), "new");
}

constexpr rlim_t kRoomForOldContent = 64;
const std::string kOld = "old content";
const std::string kLarge(4096, 'n');

TEST(AtomicWriteFile, OverTheFileSizeLimitFailsAndKeepsTheOldFile) {
    TempDir dir;
    test::WriteText(dir / "a.pro", kOld);
    test::FileSizeLimit limit(kRoomForOldContent);
    EXPECT_FALSE(AtomicWriteFile(dir / "a.pro", std::string_view(kLarge)));
    EXPECT_EQ(test::ReadText(dir / "a.pro"), kOld);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.pro"})) << "a temporary was left";
    EXPECT_TRUE(AtomicWriteFile(dir / "a.pro", std::string_view("fits"))) << "small writes work";
    EXPECT_EQ(test::ReadText(dir / "a.pro"), "fits");
}

TEST(AtomicWriteFile, OnAFullFileSystemFailsAndKeepsTheOldFile) {
    TempDir dir;
    const std::filesystem::path mountPoint = dir / "disk";
    std::filesystem::create_directory(mountPoint);
    test::SmallTmpfs disk(mountPoint, "size=16k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    test::WriteText(mountPoint / "a.pro", kOld);
    // Fill the rest, so that the new content cannot fit.
    constexpr std::size_t kMoreThanTheDisk = 1 << 20;
    test::WriteText(mountPoint / "filler", std::string(kMoreThanTheDisk, 'f'));
    ASSERT_LT(std::filesystem::file_size(mountPoint / "filler"), kMoreThanTheDisk);
    EXPECT_FALSE(AtomicWriteFile(mountPoint / "a.pro", std::string_view(kLarge)));
    EXPECT_EQ(test::ReadText(mountPoint / "a.pro"), kOld);
    EXPECT_EQ(Names(mountPoint), (std::vector<std::string>{"a.pro", "filler"}));
}

TEST(ReadFileBytes, StopsAtTheLimitSoALongerFileShowsItself) {
    TempDir dir;
    test::WriteText(dir / "f", "abcdef");
    EXPECT_EQ(ReadFileBytes(dir / "f", 4)->size(), 4u);
    EXPECT_EQ(ReadFileBytes(dir / "f", 100)->size(), 6u);
}

TEST(ReadFileBytes, ReportsAMissingFileOrAFolderAsUnreadable) {
    TempDir dir;
    EXPECT_FALSE(ReadFileBytes(dir / "none", 10).has_value());
    EXPECT_FALSE(ReadFileBytes(dir.Path(), 10).has_value());
}

TEST(ReadFileBytes, RefusesAPipeAtOnceInsteadOfWaitingForAWriter) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), S_IRUSR | S_IWUSR), 0);
    EXPECT_FALSE(ReadFileBytes(dir / "pipe", 10).has_value());
}

TEST(AtomicWriteFile, NeverReplacesAPipeOrAFolderButDoesReplaceALink) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), S_IRUSR | S_IWUSR), 0);
    std::filesystem::create_directory(dir / "folder");
    test::WriteText(dir / "target", "elsewhere");
    std::filesystem::create_symlink(dir / "target", dir / "link");

    EXPECT_FALSE(AtomicWriteFile(dir / "pipe", std::string_view("new")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_FALSE(AtomicWriteFile(dir / "folder", std::string_view("new")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    ASSERT_TRUE(AtomicWriteFile(dir / "link", std::string_view("new")));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(test::ReadText(dir / "link"), "new");
    EXPECT_EQ(test::ReadText(dir / "target"), "elsewhere") << "written through the link";
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "link", "pipe", "target"}));
}

TEST(AtomicWriteFile, ANameThatIsAFolderOrNothingIsRefusedAndLeavesNoTemporary) {
    TempDir dir;
    test::WriteText(dir / "..Ab12Cd", "looks like a temporary of a nameless file");
    for (const std::string& path : {(dir.Path() / "").string(), (dir / "folder/").string()}) {
        EXPECT_FALSE(AtomicWriteFile(path, std::string_view("new"))) << path;
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"..Ab12Cd"});
}

}  // namespace
}  // namespace vantrel
