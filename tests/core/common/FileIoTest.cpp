#include "core/common/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace vantrel
