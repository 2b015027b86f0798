/*
 * Exercises AtomicWriteFile and ReadFileBytes against POSIX file system features. Writes are made
 * to fail part way by a size limit or a full disk, and the old content must survive with no
 * temporary beside it. Other tests put pipes, folders and links where a file is expected. Each
 * test works in its own TempDir, and the full disk test is skipped where a tmpfs cannot be
 * mounted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/common/FileIo.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

// What only POSIX file systems have: modes, pipes, links, size limits, a tmpfs to fill.

namespace vantrel {
namespace {

using test::Names;
using test::TempDir;

TEST(AtomicWriteFile, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    test::WriteText(dir / "a.pro", "old");
    std::filesystem::permissions(
        dir / "a.pro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(AtomicWriteFile(dir / "a.pro", std::string_view("new")));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a.pro").c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Bytes: the 11 of kOld and the 4 of "fits" stay below it, the 4096 of kLarge do not.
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
    // The limit is still in force here, so the earlier failure came from the size and did not
    // spoil later writes.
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
    // A filler shorter than the 1 MiB asked for proves that the disk really ran full; otherwise
    // the failure expected next would show nothing.
    ASSERT_LT(std::filesystem::file_size(mountPoint / "filler"), kMoreThanTheDisk);
    EXPECT_FALSE(AtomicWriteFile(mountPoint / "a.pro", std::string_view(kLarge)));
    EXPECT_EQ(test::ReadText(mountPoint / "a.pro"), kOld);
    EXPECT_EQ(Names(mountPoint), (std::vector<std::string>{"a.pro", "filler"}));
}

TEST(ReadFileBytes, RefusesAPipeAtOnceInsteadOfWaitingForAWriter) {
    TempDir dir;
    // Nobody opens the pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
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
    // The new file takes the place of the link itself: "link" becomes a regular file holding
    // "new", and the file it pointed to keeps "elsewhere".
    ASSERT_TRUE(AtomicWriteFile(dir / "link", std::string_view("new")));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(test::ReadText(dir / "link"), "new");
    EXPECT_EQ(test::ReadText(dir / "target"), "elsewhere") << "written through the link";
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "link", "pipe", "target"}));
}

}  // namespace
}  // namespace vantrel
