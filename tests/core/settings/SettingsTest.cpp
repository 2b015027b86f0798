/*
 * Checks how the settings are loaded, completed and saved, and how the battery marks follow from
 * them. A test writes ini text into a temporary folder, calls LoadSettings and compares both the
 * resulting structures and the text left on disk. Integer keys that are missing or empty get their
 * default written back, while string keys do not. Text that is not a number raises SettingsError,
 * whereas the battery percentage and profile index fall back when the number is out of range.
 */
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include "core/common/IniFile.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

// Gives each test its own empty folders. The members are initialised in the order they are
// declared, so files must stay below state and data, whose paths it takes.
class SettingsTest : public ::testing::Test {
protected:
    TempDir state;
    TempDir data;
    SettingsFiles files = SettingsFiles::In(state.Path(), data.Path());
    AppSettings settings;
    ProfileIndexes indexes;

    // Reads from disk rather than from the settings structure, so it shows what was really stored.
    std::string Key(const std::string& key) {
        return ReadIniString(files.ConfigIni, "Setting", key);
    }
    void Config(const std::string& text) { test::WriteText(files.ConfigIni, text); }
};

TEST_F(SettingsTest, FirstStartWithoutAnyFileWritesEveryIntegerKeyWithItsDefault) {
    LoadSettings(files, settings, indexes);
    // The values are compared as text, so the leading zeros of 0001 count as well.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"VID", "1209"},
        {"PID", "0001"},
        {"CurrentProfile", "0"},
        {"Language", "-1"},
        {"DPI Indicator", "0"},
        {"BatteryMaxVol", "420"},
        {"BatteryMinVol", "300"},
        {"BatteryDetectPercent", "50"},
        {"BatteryValidMin", "0"},
        {"BatteryValidMax", "249"},
        {"LowBatteryPercent", "15"},
        {"CpiLevelNotice", "1"},
        {"RestoreAfterReconnect", "0"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(Key(key), value) << key;
    }
    const std::string text = test::ReadText(files.ConfigIni);
    EXPECT_EQ(text.find("WWW"), std::string::npos);
    EXPECT_EQ(text.find("Help"), std::string::npos);
    // The ids are read as hexadecimal: the text 1209 gives 0x1209, not decimal 1209.
    EXPECT_EQ(settings.VendorId, 0x1209);
    EXPECT_EQ(settings.ProductId, 0x0001);
    EXPECT_EQ(settings.Language, -1);
    EXPECT_EQ(settings.BatteryLowMark, 212);
    EXPECT_EQ(settings.BatteryFullMark, 255);
}

TEST_F(SettingsTest, LowBatteryPercentOutsideItsRangeFallsBackToTheDefault) {
    // Both ends of the range, 0 and 100, are valid; the numbers just outside give 15.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"30", 30}, {"100", 100}, {"-1", 15}, {"101", 15}};
    for (const auto& [text, expected] : cases) {
        Config(std::string("[Setting]\nLowBatteryPercent=") + text + "\n");
        // The same structure is loaded again each time, so after 100 the value -1 must really set
        // 15 and not leave the old number standing.
        LoadSettings(files, settings, indexes);
        EXPECT_EQ(settings.LowBatteryPercent, expected) << text;
    }
}

TEST_F(SettingsTest, DesktopOptionsAreReadAsOnOrOffAndSavedAsTheyAre) {
    struct Case {
        const char* Text;
        bool Notice, Restore;
    };
    // Without keys the defaults apply, on and off. The second row turns both around, so neither
    // result can come from a default.
    const Case cases[] = {
        {"", true, false},
        {"CpiLevelNotice=0\nRestoreAfterReconnect=1\n", false, true},
        {"CpiLevelNotice=2\nRestoreAfterReconnect=0\n", true, false},
    };
    for (const Case& c : cases) {
        Config(std::string("[Setting]\n") + c.Text);
        LoadSettings(files, settings, indexes);
        EXPECT_EQ(settings.CpiLevelNotice, c.Notice) << c.Text;
        EXPECT_EQ(settings.RestoreAfterReconnect, c.Restore) << c.Text;
    }
    settings.CpiLevelNotice = false;
    settings.RestoreAfterReconnect = true;
    ASSERT_TRUE(SaveDesktopOptions(files, settings));
    EXPECT_EQ(Key("CpiLevelNotice"), "0");
    EXPECT_EQ(Key("RestoreAfterReconnect"), "1");
    // A new structure holds none of the values just saved, so what it shows after loading comes
    // from the file.
    AppSettings reloaded;
    LoadSettings(files, reloaded, indexes);
    EXPECT_FALSE(reloaded.CpiLevelNotice);
    EXPECT_TRUE(reloaded.RestoreAfterReconnect);
}

// A value that is present is not brought into the four-digit form of the defaults: abc is read as
// 0x0ABC, and the file still says abc.
TEST_F(SettingsTest, HexKeysTakeLowerCaseAndShortValuesAndKeepTheirText) {
    Config("[Setting]\nVID=abc\nPID=2\n");
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(settings.VendorId, 0x0ABC);
    EXPECT_EQ(settings.ProductId, 2);
    EXPECT_EQ(Key("VID"), "abc");
    EXPECT_EQ(Key("PID"), "2");
}

// Sections and keys are matched without case, as the file's other readers do; a key found in any
// spelling is neither written back nor doubled.
TEST_F(SettingsTest, KeysAreFoundWhateverTheirCase) {
    const std::string text =
        "[setting]\nvid=abc\ndpi indicator=1\nLANGUAGE=2\nwww=x\nlowbatterypercent=20\n";
    Config(text);
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(settings.VendorId, 0x0ABC);
    EXPECT_EQ(settings.DpiIndicator, 1);
    EXPECT_EQ(settings.Language, 2);
    EXPECT_EQ(settings.Www, "x");
    EXPECT_EQ(settings.LowBatteryPercent, 20);
    // This search does respect case, so it would find a second key added in the default spelling.
    const std::string written = test::ReadText(files.ConfigIni);
    EXPECT_EQ(written.find("VID"), std::string::npos) << written;
    EXPECT_EQ(written.find("Language"), std::string::npos) << written;
}

// A complete file is only read: not one byte of it changes.
TEST_F(SettingsTest, ACompleteFileIsLeftAsItIs) {
    // The first load creates the file with its defaults, which leaves the second with nothing to
    // add.
    LoadSettings(files, settings, indexes);
    const std::string complete = test::ReadText(files.ConfigIni);
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(test::ReadText(files.ConfigIni), complete);
}

TEST_F(SettingsTest, EmptyKeyIsWrittenBackLikeAMissingOne) {
    Config("[Setting]\nVID=\nLanguage=\n");
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(Key("VID"), "1209");
    EXPECT_EQ(Key("Language"), "-1");
}

TEST_F(SettingsTest, StringKeysAreReadAndNeverWrittenBack) {
    Config("[Setting]\nWWW=https://example.org/mouse\n");
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(settings.Www, "https://example.org/mouse");
    EXPECT_EQ(settings.Help, "");
    EXPECT_EQ(test::ReadText(files.ConfigIni).find("Help"), std::string::npos);
}

struct BadValue {
    const char* Key;
    const char* Value;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsBadValue : public SettingsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(SettingsBadValue, StopsLoadingWithAnErrorNamingFileKeyAndValue) {
    Config(std::string("[Setting]\n") + GetParam().Key + "=" + GetParam().Value + "\n");
    // The exception is caught by hand because its contents are checked too. FAIL leaves the test
    // at once when nothing is thrown.
    try {
        LoadSettings(files, settings, indexes);
        FAIL() << "no error for " << GetParam().Key;
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.File(), files.ConfigIni);
        EXPECT_EQ(e.Key(), GetParam().Key);
        EXPECT_EQ(e.Value(), GetParam().Value);
        const std::string message = e.what();
        EXPECT_NE(message.find(files.ConfigIni.string()), std::string::npos);
        EXPECT_NE(message.find(GetParam().Key), std::string::npos);
        EXPECT_NE(message.find(GetParam().Value), std::string::npos);
    }
    // The user's text is left for them to correct.
    EXPECT_EQ(Key(GetParam().Key), GetParam().Value);
}

// The values are near misses: a 0x prefix, one letter beyond F, and valid digits followed by a
// percent sign. A number therefore counts only if the whole text belongs to it.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsBadValue,
                         ::testing::Values(BadValue{"VID", "0x1209"}, BadValue{"PID", "12G4"},
                                           BadValue{"CurrentProfile", "two"},
                                           BadValue{"Language", "en"},
                                           BadValue{"BatteryValidMax", "249%"}));

class SettingsDeviceProfile : public SettingsTest,
                              public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(SettingsDeviceProfile, OutsideTheFiveProfilesFallsBackToTheFirst) {
    Config(std::string("[Setting]\nCurrentProfile=") + GetParam().first + "\n");
    LoadSettings(files, settings, indexes);
    // Loading sets both indexes to the same profile, also after a fallback.
    EXPECT_EQ(indexes.Device, GetParam().second);
    EXPECT_EQ(indexes.Current, GetParam().second);
}

// Valid indexes run from 0 to 4, so 4 is the last one kept and 5 the first to become 0.
INSTANTIATE_TEST_SUITE_P(Values, SettingsDeviceProfile,
                         ::testing::Values(std::pair{"0", 0}, std::pair{"3", 3}, std::pair{"4", 4},
                                           std::pair{"5", 0}, std::pair{"-1", 0},
                                           std::pair{"99", 0}));

TEST_F(SettingsTest, TemplateSeedsAFreshConfigButNeverReplacesAnExistingOne) {
    test::WriteText(files.TemplateIni, "[Setting]\nVID=046D\nWWW=https://example.org\n");
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(settings.VendorId, 0x046D);
    EXPECT_EQ(settings.Www, "https://example.org");
    EXPECT_EQ(Key("PID"), "0001");  // completed by write-back

    // The config exists by now, so a changed template must have no effect, and the template itself
    // must not be written to.
    test::WriteText(files.TemplateIni, "[Setting]\nVID=1111\n");
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(settings.VendorId, 0x046D);
    EXPECT_EQ(test::ReadText(files.TemplateIni), "[Setting]\nVID=1111\n");
}

TEST_F(SettingsTest, UnwritableFolderStillYieldsTheDefaults) {
    // The state folder does not exist and is not created by loading, so write-back cannot succeed;
    // loading must carry on with the defaults without throwing.
    files = SettingsFiles::In(state / "missing", data.Path());
    LoadSettings(files, settings, indexes);
    EXPECT_EQ(settings.VendorId, 0x1209);
    EXPECT_EQ(settings.BatteryLowMark, 212);
    EXPECT_FALSE(std::filesystem::exists(files.ConfigIni));
}

struct MarksCase {
    int32_t MaxVol, MinVol, Percent;
    int Low, Full;
};

class BatteryMarksCases : public ::testing::TestWithParam<MarksCase> {};

TEST_P(BatteryMarksCases, AreTruncatedClampedAndOrdered) {
    const auto& c = GetParam();
    const BatteryMarks marks = ComputeBatteryMarks(c.MaxVol, c.MinVol, c.Percent);
    EXPECT_EQ(marks.Low, c.Low);
    EXPECT_EQ(marks.Full, c.Full);
}

// The expected marks fit volume * percent / 100 * 255 / 180, cut to a whole number and held within
// 0 to 255. For 420, 300, 50 that is 297 and 212, so Full stops at 255. For 420, 500, 30 Full
// would be 178, below Low at 212, and is raised to it. A minimum of -300 gives a negative mark,
// which becomes 0.
INSTANTIATE_TEST_SUITE_P(Values, BatteryMarksCases,
                         ::testing::Values(MarksCase{420, 300, 50, 212, 255},
                                           MarksCase{420, 500, 30, 212, 212},
                                           MarksCase{420, 300, 0, 0, 0},
                                           MarksCase{360, 300, 40, 170, 204},
                                           MarksCase{420, -300, 50, 0, 255}));

TEST_F(SettingsTest, SetDeviceProfileWritesOnlyIndexesOfTheFiveProfiles) {
    LoadSettings(files, settings, indexes);
    indexes.Current = 3;
    // kCurrentProfile stands for whatever indexes.Current holds, here 3.
    SetDeviceProfile(files, settings, indexes, kCurrentProfile);
    EXPECT_EQ(indexes.Device, 3);
    EXPECT_EQ(Key("CurrentProfile"), "3");
    // A bad index changes neither the structure nor the file; 5 is the first one past the end.
    for (int bad : {5, 6, -2, 100}) {
        SetDeviceProfile(files, settings, indexes, bad);
        EXPECT_EQ(indexes.Device, 3);
        EXPECT_EQ(Key("CurrentProfile"), "3");
    }
    // Changed only in memory, yet the next call stores it together with the profile.
    settings.DpiIndicator = 1;
    SetDeviceProfile(files, settings, indexes, 4);
    EXPECT_EQ(Key("CurrentProfile"), "4");
    EXPECT_EQ(Key("DPI Indicator"), "1");
}

TEST_F(SettingsTest, LanguageIsSavedAsDecimal) {
    // Nothing has been loaded, so saving has to create the file by itself.
    settings.Language = 3;
    SaveLanguage(files, settings);
    EXPECT_EQ(Key("Language"), "3");
}

TEST_F(SettingsTest, ActiveCpiLevelIsCreatedWithMinusOneAndReadBackAsStored) {
    LoadActiveCpiLevel(files, settings);
    EXPECT_EQ(settings.ActiveCpiLevel, -1);
    EXPECT_EQ(ReadIniString(files.CurrentDpiIni, "Setting", "DPI"), "-1");
    // The level lives in a file of its own and comes back unchanged. Setting 0 before loading
    // makes sure that the 9 is read from disk.
    settings.ActiveCpiLevel = 9;
    SaveActiveCpiLevel(files, settings);
    settings.ActiveCpiLevel = 0;
    LoadActiveCpiLevel(files, settings);
    EXPECT_EQ(settings.ActiveCpiLevel, 9);
}

// A missing level is filled in with -1, but text that is no number is reported, as it is for
// config.ini.
TEST_F(SettingsTest, ActiveCpiLevelThatIsNotAnIntegerIsAnError) {
    test::WriteText(files.CurrentDpiIni, "[Setting]\nDPI=high\n");
    EXPECT_THROW(LoadActiveCpiLevel(files, settings), SettingsError);
}

}  // namespace
}  // namespace vantrel
