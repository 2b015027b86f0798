// Saving and loading profiles when the state folder misbehaves: full, read-only, gone, or a
// profile that is a folder or a link elsewhere. Nothing valid may be lost, and a failed save
// must say so.

#include <unistd.h>

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/profile/DefaultProfiles.h"
#include "core/profile/ProfileStore.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Snapshot = std::map<std::string, std::string>;

// Differs from the factory rate of 4, so a record or file shows whether it holds the edit or the
// defaults.
constexpr uint8_t kChangedRate = 8;
constexpr int kFirst = 0;
// Room for a settings file, not for a profile record.
constexpr rlim_t kLessThanAProfile = kProfileSize / 2;

// Members are built from top to bottom and destroyed from bottom to top. The folder therefore
// outlives all else, and the limit and the mount go first.
class ProfileStoreFaultTest : public ::testing::Test {
public:  // the fault table breaks the folder through these
    test::TempDir dir;
    std::filesystem::path home = dir / "home";
    std::filesystem::path config = home / "config";
    // Lies outside home, as the target for links that a save or load must not write through.
    std::filesystem::path elsewhere = dir / "elsewhere.bin";
    SettingsFiles files = SettingsFiles::In(home, home);
    AppSettings settings;
    ProfileBank bank;
    // Refers to bank, settings and files, so it has to be declared after them.
    ProfileStore store{bank, settings, files, config};
    std::optional<test::FileSizeLimit> limit;  // lifted before the folder is removed
    std::optional<test::SmallTmpfs> disk;      // unmounted before the folder is removed

    void SetUp() override {
        std::filesystem::create_directories(home);
        // The first load creates the config folder and the five factory files. The edit below is
        // made in memory only, so record and file differ from here on, and a save that got through
        // would show in a snapshot.
        store.LoadProfiles(kAllProfiles);
        bank.Profiles[kFirst].SetReportRate(kChangedRate);
        test::WriteText(elsewhere, "not a profile, and not ours");
    }

    void TearDown() override {
        // A read-only folder would keep its files from being removed with the test's folder.
        std::error_code ec;
        // Runs before the members are destroyed. The error is ignored because a fault may have
        // removed the folder or made its file system read-only.
        std::filesystem::permissions(config, std::filesystem::perms::owner_all, ec);
    }

    // Maps each file's path, relative to folder, to its contents. Folders are not recorded, so an
    // empty one leaves no trace in the result.
    Snapshot Files(const std::filesystem::path& folder) const {
        Snapshot out;
        std::error_code ec;
        // If the folder cannot be opened, ec makes this the end iterator and the snapshot stays
        // empty instead of throwing.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            if (!entry.is_directory()) {
                out[std::filesystem::relative(entry.path(), folder).string()] =
                    test::ReadText(entry.path());
            }
        }
        return out;
    }
};

struct SaveFault {
    const char* Name;
    // Breaks the folder; false when this fault cannot be made here (e.g. as root).
    std::function<bool(ProfileStoreFaultTest&)> Break;
};

void PrintTo(const SaveFault& fault, std::ostream* out) {
    *out << fault.Name;
}

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FailedSave : public ProfileStoreFaultTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailedSave, SaysSoAndLeavesEveryFileAsItWas) {
    if (!GetParam().Break(*this)) {
        GTEST_SKIP() << "this fault cannot be made here";
    }
    // Taken after Break, which changes files itself, and over the whole test folder, so a
    // temporary file left behind by the failed save would show up too.
    const Snapshot before = Files(dir.Path());
    EXPECT_FALSE(store.SaveProfiles(kAllProfiles));
    EXPECT_EQ(Files(dir.Path()), before);
    EXPECT_TRUE(store.WriteFailed(kFirst));
    EXPECT_EQ(bank.Profiles[kFirst].ReportRate(), kChangedRate) << "the record in memory is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedSave,
    ::testing::Values(
        SaveFault{"FullDisk",
                  [](ProfileStoreFaultTest& t) {
                      // Stays in force until the fixture is destroyed, so it covers the whole
                      // save.
                      t.limit.emplace(kLessThanAProfile);
                      return true;
                  }},
        SaveFault{"ConfigFolderIsAFile",
                  [](ProfileStoreFaultTest& t) {
                      std::filesystem::remove_all(t.config);
                      test::WriteText(t.config, "a file where the folder should be");
                      return true;
                  }},
        SaveFault{"StateFolderGone",
                  [](ProfileStoreFaultTest& t) {
                      // With home itself gone the save must fail. When only the config folder is
                      // missing, it is made again and the save succeeds.
                      std::filesystem::remove_all(t.home);
                      return true;
                  }},
        SaveFault{"ReadOnlyConfigFolder",
                  [](ProfileStoreFaultTest& t) {
                      // Read and execute are kept so that the snapshots can still list and read
                      // the files; creating or renaming entries is what gets refused.
                      std::filesystem::permissions(
                          t.config,
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
                      // Root writes through the mode bits: then there is nothing to
                      // test.
                      return ::access(t.config.c_str(), W_OK) != 0;
                  }},
        SaveFault{"ReadOnlyFileSystem",
                  [](ProfileStoreFaultTest& t) {
                      // The profiles as they were, on a file system that then refuses writes.
                      const auto saved = t.dir / "saved";
                      std::filesystem::copy(t.config, saved);
                      // The mount hides the files already in the folder, hence the copy taken
                      // before it and put back after it. Making it read-only has to come last.
                      t.disk.emplace(t.config, "size=64k");
                      if (!t.disk->Mounted()) {
                          return false;  // mounting needs root, where the mode bits do not hold
                      }
                      std::filesystem::copy(saved, t.config);
                      std::filesystem::remove_all(saved);
                      return t.disk->MakeReadOnly();
                  }},
        SaveFault{"ProfileIsAFolder",
                  [](ProfileStoreFaultTest& t) {
                      const auto first = t.store.ProfilePath(kFirst);
                      std::filesystem::remove(first);
                      // The file inside keeps the folder from being removed by a plain remove.
                      // Profiles 1 to 4 were not edited, so saving them writes the same bytes and
                      // the snapshot still matches.
                      test::WriteText(first / "inside", "someone's file");
                      return true;
                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProfileStoreFaultTest, AProfileFolderKeepsItsContentsAndOnlyItsSaveFails) {
    const auto first = store.ProfilePath(kFirst);
    std::filesystem::remove(first);
    test::WriteText(first / "inside", "someone's file");
    store.LoadProfiles(kAllProfiles);
    // Loading drops the unsaved rate of 8 and falls back to the factory record, even though that
    // record cannot be written to disk.
    EXPECT_EQ(bank.Profiles[kFirst].Bytes(), DefaultProfile(kFirst).Bytes());
    EXPECT_EQ(test::ReadText(first / "inside"), "someone's file");
    EXPECT_TRUE(store.WriteFailed(kFirst)) << "loading could not put the factory profile there";
    // The failure is kept per profile: the neighbour's write is not marked as failed.
    EXPECT_FALSE(store.WriteFailed(kFirst + 1));
    EXPECT_FALSE(store.SaveProfiles(kAllProfiles));
    EXPECT_EQ(test::ReadText(first / "inside"), "someone's file");
    for (int i = kFirst + 1; i < kProfileCount; ++i) {
        EXPECT_TRUE(ParseProfileFile(store.ProfilePath(i)).has_value()) << i;
    }
}

TEST_F(ProfileStoreFaultTest, AProfileLinkedElsewhereIsReplacedNotWrittenThrough) {
    const auto first = store.ProfilePath(kFirst);
    std::filesystem::remove(first);
    std::filesystem::create_symlink(elsewhere, first);
    ASSERT_TRUE(store.SaveProfiles(kAllProfiles));
    EXPECT_EQ(test::ReadText(elsewhere), "not a profile, and not ours");
    // The link itself must give way to a regular file. Writing through it would have put the
    // profile into elsewhere.bin and left the link in place.
    EXPECT_FALSE(std::filesystem::is_symlink(first));
    const auto saved = ParseProfileFile(first);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->ReportRate(), kChangedRate);
}

TEST_F(ProfileStoreFaultTest, ALinkToSomethingThatIsNoProfileIsSetAsideNotFollowed) {
    const auto first = store.ProfilePath(kFirst);
    std::filesystem::remove(first);
    std::filesystem::create_symlink(elsewhere, first);
    store.LoadProfiles(kAllProfiles);
    // The text behind the link does not parse as a profile, so the load treats it like a damaged
    // file and puts the factory profile in the link's place.
    EXPECT_EQ(store.FileState(kFirst), ProfileFileState::Repaired);
    EXPECT_EQ(test::ReadText(elsewhere), "not a profile, and not ours");
    EXPECT_TRUE(ParseProfileFile(first).has_value());
    EXPECT_FALSE(std::filesystem::is_symlink(first));
}

// Only config is removed and home still exists, so the save can rebuild the folder and write all
// five profiles into it.
TEST_F(ProfileStoreFaultTest, AConfigFolderRemovedWhileRunningIsMadeAgainOnSave) {
    std::filesystem::remove_all(config);
    ASSERT_TRUE(store.SaveProfiles(kAllProfiles));
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_TRUE(ParseProfileFile(store.ProfilePath(i)).has_value()) << i;
        EXPECT_FALSE(store.WriteFailed(i)) << i;
    }
}

}  // namespace
}  // namespace vantrel
