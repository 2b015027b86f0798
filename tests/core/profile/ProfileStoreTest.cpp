/*
 * Tests how profiles move between the bank in memory and their files. Loading reads each chosen
 * file, creates missing ones and replaces damaged ones with factory profiles, then applies the
 * stored CPI level to the device profile and makes that profile current. Saving stores fresh
 * checksums before it writes; import changes the current record in memory only, and export writes
 * it to a path of the caller's choice. The tests share a fixture with a temporary folder and often
 * write a file by hand before a load, since the store sees such changes only when it loads.
 */
#include "core/profile/ProfileStore.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/common/IniFile.h"
#include "core/profile/DefaultProfiles.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

// Copies the record as it stands. It does not refresh the checksum, so a caller that has edited
// the profile must store it first.
std::vector<uint8_t> FileBytes(const MouseProfile& p) {
    return {p.Bytes().begin(), p.Bytes().end()};
}

std::vector<uint8_t> ValidFile(const std::u16string& name, uint8_t rate) {
    MouseProfile p = DefaultProfile(0);
    p.SetName(name);
    p.SetReportRate(rate);
    // Must come after the setters, which do not update the checksum; otherwise the file would
    // count as damaged.
    p.StoreChecksum();
    return FileBytes(p);
}

// Keeps what the store tells of the profiles selected.
class RecordingHost : public ProfileStoreHost {
public:
    // Indices in the order they were reported, so a missing, extra or repeated call shows.
    std::vector<int> Selected;
    void HandleProfileSelected(int index) override { Selected.push_back(index); }
};

class ProfileStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    SettingsFiles files = SettingsFiles::In(dir.Path(), dir.Path());
    AppSettings settings;
    ProfileBank bank;
    RecordingHost host;
    // Holds on to the members above, so it is declared last. The config folder does not exist yet;
    // a load or save has to make it.
    ProfileStore store{bank, settings, files, dir / "config", host};

    std::filesystem::path Pro(int i) { return store.ProfilePath(i); }
    // Replaces the whole settings file. The value takes effect at the next LoadProfiles, so call
    // this first.
    void SetCurrentDpi(const std::string& value) {
        test::WriteText(files.CurrentDpiIni, "[Setting]\nDPI=" + value + "\n");
    }
};

TEST_F(ProfileStoreTest, FirstLoadWritesTheFiveFactoryFiles) {
    store.LoadProfiles(kAllProfiles);
    for (int i = 0; i < kProfileCount; ++i) {
        // File names count from 1 while indices count from 0: profile 0 is Default1.pro.
        EXPECT_EQ(Pro(i).filename(), "Default" + std::to_string(i + 1) + ".pro");
        const auto bytes = test::ReadBytes(Pro(i));
        EXPECT_EQ(bytes, FileBytes(DefaultProfile(i)));
        EXPECT_EQ(store.FileState(i), ProfileFileState::Created);
    }
    // The first load also writes the CPI setting; -1 is outside 0 to 5 and so selects no level.
    EXPECT_EQ(ReadIniString(files.CurrentDpiIni, "Setting", "DPI"), "-1");
}

TEST_F(ProfileStoreTest, ValidFilesAreReadAndNotRewritten) {
    store.LoadProfiles(kAllProfiles);
    test::WriteBytes(Pro(1), ValidFile(u"Work", 8));
    const auto before = std::filesystem::last_write_time(Pro(1));
    // A second bank and store show that the values come from the file and not from memory the
    // first store has filled.
    ProfileBank other;
    ProfileStore again(other, settings, files, dir / "config");
    again.LoadProfiles(kAllProfiles);
    EXPECT_EQ(other.Profiles[1].Name(), u"Work");
    EXPECT_EQ(other.Profiles[1].ReportRate(), 8);
    EXPECT_EQ(again.FileState(1), ProfileFileState::Valid);
    // Comparing contents would miss a rewrite with the same bytes; the time stamp reveals it.
    EXPECT_EQ(std::filesystem::last_write_time(Pro(1)), before);
}

struct Damage {
    const char* What;
    // Takes and returns the bytes by value, so the caller's valid file is not altered.
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> Apply;
};

class ProfileStoreDamage : public ProfileStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ProfileStoreDamage, ReplacesTheFileWithDefaultsAndKeepsACopy) {
    const auto damaged = GetParam().Apply(ValidFile(u"Mine", 8));
    // Written before any load, so the store's first sight of profile 3 is the damaged file.
    test::WriteBytes(Pro(3), damaged);
    store.LoadProfiles(kAllProfiles);
    EXPECT_EQ(bank.Profiles[3], DefaultProfile(3)) << GetParam().What;
    EXPECT_EQ(store.FileState(3), ProfileFileState::Repaired);
    const auto rewritten = test::ReadBytes(Pro(3));
    EXPECT_EQ(rewritten, FileBytes(DefaultProfile(3)));
    // The copy must hold exactly the damaged bytes, so that the user's data is not lost when the
    // file is replaced.
    EXPECT_EQ(test::ReadBytes(store.DamagedCopyPath(3)), damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileStoreDamage,
                         ::testing::Values(Damage{"one byte longer",
                                                  [](auto b) {
                                                      // The record's own bytes and checksum are still
                                                      // right, so the file's length alone gives it away.
                                                      b.push_back(0);
                                                      return b;
                                                  }},
                                           Damage{"one byte shorter",
                                                  [](auto b) {
                                                      b.pop_back();
                                                      return b;
                                                  }},
                                           Damage{"a byte changed",
                                                  [](auto b) {
                                                      // Byte 1500 lies in button slot 4. Flipping one bit
                                                      // there shifts the sum by 16, so it no longer
                                                      // matches.
                                                      b[1500] ^= 0x10;
                                                      return b;
                                                  }},
                                           Damage{"checksum changed",
                                                  [](auto b) {
                                                      // Flips a bit in the high checksum byte, which moves
                                                      // the stored value by 256 while the data stays
                                                      // intact.
                                                      b[1672] ^= 0x01;
                                                      return b;
                                                  }},
                                           Damage{"empty",
                                                  [](auto) { return std::vector<uint8_t>{}; }}));

TEST_F(ProfileStoreTest, AFolderInPlaceOfAFileIsRepairedInMemoryAndLeftAlone) {
    // Makes the config folder as well, with a folder where the first profile's file belongs.
    std::filesystem::create_directories(Pro(0));
    store.LoadProfiles(0);
    EXPECT_EQ(bank.Profiles[0], DefaultProfile(0));
    EXPECT_EQ(store.FileState(0), ProfileFileState::Repaired);
    EXPECT_TRUE(std::filesystem::is_directory(Pro(0)));
}

TEST_F(ProfileStoreTest, ActiveCpiLevelGoesIntoTheDeviceProfileOnlyWhenInRange) {
    bank.Index.Device = 2;
    for (const auto& [stored, expected] : std::vector<std::pair<std::string, int>>{
             {"0", 0}, {"5", 5}, {"-1", 2}, {"6", 2}, {"9", 2}}) {
        SetCurrentDpi(stored);
        // Reads the files again in each round. The CPI level is applied to the record in memory
        // and not saved, so the 5 of one round is gone in the next and -1 falls back to the
        // factory level 2.
        store.LoadProfiles(kAllProfiles);
        EXPECT_EQ(bank.Profiles[2].SelectedCpiLevel(), expected) << stored;
        EXPECT_EQ(bank.Profiles[1].SelectedCpiLevel(), 2) << "only the device profile";
    }
}

TEST_F(ProfileStoreTest, LoadingOneProfileStillAppliesCpiAndMakesTheDeviceProfileCurrent) {
    store.LoadProfiles(kAllProfiles);
    test::WriteBytes(Pro(3), ValidFile(u"Fourth", 2));
    test::WriteBytes(Pro(0), ValidFile(u"First", 2));
    // Current is 4 and Device is 1. The load below names a third profile, so each effect can be
    // told apart.
    bank.Index = {4, 1};
    SetCurrentDpi("4");
    store.LoadProfiles(3);
    EXPECT_EQ(bank.Profiles[3].Name(), u"Fourth");
    EXPECT_EQ(bank.Profiles[0].Name(), u"Default1") << "profile 1 was not reloaded";
    EXPECT_EQ(bank.Profiles[1].SelectedCpiLevel(), 4);
    EXPECT_EQ(bank.Index.Current, 1);
    // An index past the last profile reads no file; the edited file of profile 0 stays unread.
    store.LoadProfiles(7);
    EXPECT_EQ(bank.Profiles[0].Name(), u"Default1");
}

// MatchesFiles must tell the user's unsaved edits from a CPI level the mouse reported. The
// reported level is also in the settings and does not count as a difference; the same kind of
// change without the setting does.
TEST_F(ProfileStoreTest, TheProfilesMatchTheirFilesUntilTheWindowEditsOne) {
    struct Case {
        const char* What;
        std::function<void()> Change;
        bool Matches;
    };
    const Case cases[] = {
        {"as loaded", [] {}, true},
        {"a level the mouse reported",
         [this] {
             // Set together with the record: this is what marks level 4 as reported by the mouse
             // rather than chosen in the window.
             settings.ActiveCpiLevel = 4;
             bank.Device().SetSelectedCpiLevel(4);
         },
         true},
        {"an edit saved",
         [this] {
             // The saved rate stays on disk for the later rounds, which do not depend on the
             // factory rate.
             bank.Profiles[3].SetReportRate(2);
             store.SaveProfiles(kAllProfiles);
         },
         true},
        {"a level chosen in the window", [this] { bank.Device().SetSelectedCpiLevel(3); }, false},
        {"another profile edited", [this] { bank.Profiles[4].SetLightLevel(1); }, false},
        {"a file gone", [this] { std::filesystem::remove(Pro(2)); }, false},
    };
    bank.Index.Device = 1;
    for (const Case& c : cases) {
        // Each round starts again from the files, which drops unsaved changes of the round before.
        // The assertion on MatchesFiles then proves the starting point before the change is made.
        SetCurrentDpi("-1");
        store.LoadProfiles(kAllProfiles);
        ASSERT_TRUE(store.MatchesFiles()) << "before " << c.What;
        c.Change();
        EXPECT_EQ(store.MatchesFiles(), c.Matches) << c.What;
    }
}

TEST_F(ProfileStoreTest, NonIntegerCurrentDpiStopsTheLoadWithASettingsError) {
    SetCurrentDpi("abc");
    bank.Index = {3, 1};  // browsing profile 4 while profile 2 is on the mouse
    EXPECT_THROW(store.LoadProfiles(kAllProfiles), SettingsError);
    // The exception must not leave Busy set.
    EXPECT_FALSE(bank.Busy);
    EXPECT_EQ(bank.Index.Current, 1) << "the pages return to the profile on the mouse all the same";
}

// Works through the index step by step: one profile, then an index out of range, then all of them.
// Two records are edited, so the one not yet saved shows what each call leaves alone.
TEST_F(ProfileStoreTest, SaveStoresFreshChecksumsAndHonoursTheIndex) {
    store.LoadProfiles(kAllProfiles);
    bank.Profiles[2].SetReportRate(8);
    bank.Profiles[3].SetReportRate(8);
    EXPECT_TRUE(store.SaveProfiles(2));
    EXPECT_TRUE(bank.Profiles[2].HasValidChecksum());
    // Saving profile 2 does not touch profile 3: its edit stays in memory with a stale checksum,
    // and its file still has rate 4.
    EXPECT_FALSE(bank.Profiles[3].HasValidChecksum());
    EXPECT_EQ(ParseProfileFile(Pro(2))->ReportRate(), 8);
    EXPECT_EQ(ParseProfileFile(Pro(3))->ReportRate(), 4);
    // An index out of range writes nothing, yet returns true, because no write failed.
    EXPECT_TRUE(store.SaveProfiles(5));
    EXPECT_EQ(ParseProfileFile(Pro(3))->ReportRate(), 4);
    EXPECT_TRUE(store.SaveProfiles(kAllProfiles));
    EXPECT_EQ(ParseProfileFile(Pro(3))->ReportRate(), 8);
    EXPECT_FALSE(bank.Busy);
}

TEST_F(ProfileStoreTest, SaveCreatesTheConfigFolder) {
    // Nothing has been loaded before, so there is no config folder yet and the save has to make
    // it.
    EXPECT_TRUE(store.SaveProfiles(0));
    EXPECT_TRUE(ParseProfileFile(Pro(0)).has_value());
}

TEST_F(ProfileStoreTest, UnwritableFolderKeepsRecordsInMemoryAndReportsIt) {
    // A plain file where the config folder should be makes every profile unwritable.
    test::WriteText(dir / "config", "not a folder");
    store.LoadProfiles(kAllProfiles);
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(bank.Profiles[i], DefaultProfile(i));
    }
    bank.Profiles[0].SetReportRate(8);
    EXPECT_FALSE(store.SaveProfiles(kAllProfiles));
    EXPECT_EQ(bank.Profiles[0].ReportRate(), 8);
    // The store must not clear the obstacle away to make room for its folder.
    EXPECT_EQ(test::ReadText(dir / "config"), "not a folder");
}

TEST_F(ProfileStoreTest, ImportAcceptsOnlyValidFilesAndTakesTheirName) {
    store.LoadProfiles(kAllProfiles);
    // An import goes into the current profile, so this decides which record the checks below look
    // at.
    store.SelectProfile(2);
    test::WriteBytes(dir / "good.pro", ValidFile(u"Shooter", 1));
    auto longer = ValidFile(u"Long", 1);
    longer.push_back(0);
    test::WriteBytes(dir / "long.pro", longer);
    auto bad = ValidFile(u"Bad", 1);
    // Changes the sum by one while the length stays right, so this file fails on its checksum and
    // long.pro on its length.
    bad[10] ^= 1;
    test::WriteBytes(dir / "bad.pro", bad);

    EXPECT_FALSE(store.ImportProfile(dir / "long.pro"));
    EXPECT_FALSE(store.ImportProfile(dir / "bad.pro"));
    EXPECT_FALSE(store.ImportProfile(dir / "missing.pro"));
    EXPECT_EQ(bank.Profiles[2], DefaultProfile(2));

    EXPECT_TRUE(store.ImportProfile(dir / "good.pro"));
    EXPECT_EQ(bank.Profiles[2].Name(), u"Shooter");
    EXPECT_EQ(bank.Profiles[2].ReportRate(), 1);
    // Only the record in memory has changed; the file keeps the factory name until the profile is
    // saved.
    EXPECT_EQ(ParseProfileFile(Pro(2))->Name(), u"Default3") << "an import is not saved";
}

struct RefusedImport {
    const char* Name;
    // Puts one field out of range; the test stores the checksum afterwards.
    std::function<void(MouseProfile&)> Make;
    const char* Field;
    int64_t Value;
};

void PrintTo(const RefusedImport& c, std::ostream* out) {
    *out << c.Name;
}

class ProfileStoreRefusesImport : public ProfileStoreTest,
                                  public ::testing::WithParamInterface<RefusedImport> {};

TEST_P(ProfileStoreRefusesImport, WithAMatchingChecksumButAFieldOutOfRange) {
    store.LoadProfiles(kAllProfiles);
    store.SelectProfile(1);
    // Built from profile 4 but imported into profile 1, so even a partly applied import would
    // differ from what is expected.
    MouseProfile p = DefaultProfile(4);
    p.SetName(u"Odd");
    GetParam().Make(p);
    // Makes the file pass the length and checksum tests, which leaves the range check as the only
    // reason to refuse it.
    p.StoreChecksum();
    test::WriteBytes(dir / "odd.pro", FileBytes(p));

    const ImportResult result = store.ImportProfile(dir / "odd.pro");
    EXPECT_FALSE(result);
    // Refused carries the field at fault, so a caller can tell the user which value was not
    // accepted.
    ASSERT_TRUE(result.Refused.has_value());
    EXPECT_EQ(result.Refused->Field, GetParam().Field);
    EXPECT_EQ(result.Refused->Value, GetParam().Value);
    EXPECT_EQ(bank.Profiles[1], DefaultProfile(1)) << "the current profile changed";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ProfileStoreRefusesImport,
    ::testing::Values(
        RefusedImport{"DoubleClick", [](MouseProfile& p) { p.SetDoubleClickTime(-50); },
                      "DoubleClickTime", -50},
        RefusedImport{"Rate", [](MouseProfile& p) { p.SetReportRate(3); }, "ReportRate", 3},
        RefusedImport{"EventCount",
                      [](MouseProfile& p) {
                          ButtonSlot slot = p.Slot(0);
                          ButtonFunction f = slot.Function();
                          f.SetEventCount(kMaxFunctionEvents + 1);
                          slot.SetFunction(f);
                          p.SetSlot(0, slot);
                      },
                      "ButtonSlots[0].EventCount", 41}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProfileStoreTest, AFileThatIsNoProfileIsRefusedWithoutAField) {
    store.LoadProfiles(kAllProfiles);
    auto bad = ValidFile(u"Bad", 1);
    bad[10] ^= 1;
    test::WriteBytes(dir / "bad.pro", bad);
    const ImportResult result = store.ImportProfile(dir / "bad.pro");
    EXPECT_FALSE(result);
    // The file fails before its fields matter, so there is none to name. An empty Refused tells
    // this case from a value out of range.
    EXPECT_FALSE(result.Refused.has_value());
}

TEST_F(ProfileStoreTest, ExportWritesTheCurrentProfileWithAFreshChecksum) {
    store.LoadProfiles(kAllProfiles);
    store.SelectProfile(4);
    // Changes the record in memory only and makes its checksum stale. The exported file parses
    // only if the export stores a new one.
    bank.Current().SetName(u"Ночь");
    EXPECT_TRUE(store.ExportProfile(dir / "Профиль ночь.pro"));
    const auto exported = ParseProfileFile(dir / "Профиль ночь.pro");
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->Name(), u"Ночь");
    // Unlike a save, an export does not create missing folders and fails instead.
    EXPECT_FALSE(store.ExportProfile(dir / "no/such/folder.pro"));
}

TEST_F(ProfileStoreTest, SelectChangesOnlyTheCurrentIndexAndTellsThePages) {
    store.LoadProfiles(kAllProfiles);
    store.SelectProfile(3);
    // Index 9 is out of range and ignored: Current stays 3 and the host is not told.
    store.SelectProfile(9);
    EXPECT_EQ(bank.Index.Current, 3);
    EXPECT_EQ(bank.Index.Device, 0);
    // A single entry also shows that the load above did not report a selection.
    EXPECT_EQ(host.Selected, std::vector<int>{3});
}

}  // namespace
}  // namespace vantrel
