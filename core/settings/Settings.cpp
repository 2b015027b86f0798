/*
 * Turns the text of the "Setting" section into typed values and writes changed values back one key
 * at a time. LoadSettings seeds config.ini, takes one snapshot of the section and looks the keys
 * up in it; a missing key yields its default, which is also written to the file unless it is an
 * empty string. The save functions write straight to the file, so a snapshot taken earlier does
 * not see their changes. The active CPI level goes through the same helpers but lives in
 * currentDpi.ini.
 */
#include "core/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/common/FileIo.h"
#include "core/common/IniFile.h"
#include "core/common/IntegerText.h"

namespace vantrel {

namespace {

constexpr std::string_view kSection = "Setting";
// The size limit for reading the template: 1 << 20 is 1048576 bytes, one MiB.
constexpr std::size_t kMaxTemplateBytes = 1 << 20;

// The battery is read as an 8-bit value against 1.8 V full scale of the battery voltage
// divided down to BatteryDetectPercent percent; voltages are in hundredths of a volt.
constexpr double kPercentOfHundredths = 0.0001;
constexpr double kFullScaleReading = 255.0;
constexpr double kFullScaleVolts = 1.8;
constexpr int kMaxReading = 255;
constexpr int32_t kMaxPercent = 100;
// Named once because LoadSettings and SaveDesktopOptions both use these two keys; if the spellings
// differed, a saved option would not be found at the next start.
constexpr std::string_view kCpiLevelNoticeKey = "CpiLevelNotice";
constexpr std::string_view kRestoreKey = "RestoreAfterReconnect";

// Hex gives at least four upper-case digits and no prefix: 26 becomes "001A". IntegerKey puts the
// "0x" back before parsing. The longest result, "-2147483648", takes 12 bytes with its terminator,
// so 16 are enough.
std::string FormatInteger(int32_t value, IntegerFormat format) {
    char text[16];
    std::snprintf(text, sizeof text, format == IntegerFormat::Hex ? "%04X" : "%d",
                  format == IntegerFormat::Hex ? static_cast<unsigned>(value) : value);
    return text;
}

// Example: 420 (4.20 V) at 33 percent gives 420 * 33 * 0.0001 = 1.386 V at the converter, and
// 1.386 * 255 / 1.8 = 196.35, so the mark is 196. The product is formed in 64 bits because two
// large values from the file could overflow 32.
int BatteryMark(int32_t volts, int32_t detectPercent) {
    const double reading = static_cast<double>(static_cast<int64_t>(volts) * detectPercent) *
                           kPercentOfHundredths * kFullScaleReading * (1.0 / kFullScaleVolts);
    // Clamped while still a double: converting a double that does not fit into an int is
    // undefined. Negative input ends at 0, too large input at 255.
    return static_cast<int>(std::clamp(std::trunc(reading), 0.0, double{kMaxReading}));
}

// An existing config.ini is left alone, so the user's values survive later starts. If the template
// cannot be read, nothing is written and LoadSettings fills the keys from the built-in defaults.
void SeedFromTemplate(const SettingsFiles& files) {
    std::error_code ec;
    if (std::filesystem::exists(files.ConfigIni, ec) || files.TemplateIni.empty()) {
        return;
    }
    if (const auto bytes = ReadFileBytes(files.TemplateIni, kMaxTemplateBytes)) {
        AtomicWriteFile(files.ConfigIni, bytes->data(), bytes->size());
    }
}

}  // namespace

SettingsFiles SettingsFiles::In(const std::filesystem::path& stateDir,
                                const std::filesystem::path& dataDir) {
    return {stateDir / "config.ini", dataDir / "config-set.ini", stateDir / "currentDpi.ini"};
}

namespace {

std::string NotAnIntegerMessage(const std::filesystem::path& file, const std::string& key,
                                const std::string& value) {
    std::string message = "\"";
    message += file.string();
    message += "\": the value \"";
    message += value;
    message += "\" of key \"";
    message += key;
    message += "\" is not an integer";
    return message;
}

}  // namespace

// The base class is initialised first, so the message is built from the arguments before the
// members move them away.
SettingsError::SettingsError(std::filesystem::path file, std::string key, std::string value)
    : std::runtime_error(NotAnIntegerMessage(file, key, value)),
      file_(std::move(file)),
      key_(std::move(key)),
      value_(std::move(value)) {}

namespace {

bool SameKey(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // ASCII only: the program runs in the user's locale, where "I" need not lower to "i".
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The settings section of one file as read once; a key missing here is written to the file.
class SectionValues {
public:
    // Reads the section once. Values written to the file later do not appear in entries_, so an
    // object should live no longer than one load.
    explicit SectionValues(const std::filesystem::path& file)
        : file_(file), entries_(ReadIniSection(file, kSection)) {}

    const std::filesystem::path& File() const { return file_; }
    // The trimmed value, empty when the key is missing.
    std::string Get(std::string_view key) const {
        // The first matching entry wins when a key occurs twice; upper and lower case count as
        // equal.
        const auto found = std::ranges::find_if(
            entries_, [key](const auto& entry) { return SameKey(entry.first, key); });
        return found != entries_.end() ? found->second : std::string();
    }

private:
    std::filesystem::path file_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

// An empty value counts as missing, so "Language=" is replaced by the default. The result of the
// write is ignored: with a read-only file the caller still gets a usable value.
int32_t IntegerKey(const SectionValues& values, std::string_view key, int32_t fallback,
                   IntegerFormat format) {
    const std::filesystem::path& file = values.File();
    const std::string text = values.Get(key);
    if (text.empty()) {
        WriteIniString(file, kSection, key, FormatInteger(fallback, format));
        return fallback;
    }
    // The file holds hex digits without a prefix, so "1A2B" is parsed as "0x1A2B".
    const std::string number = format == IntegerFormat::Hex ? "0x" + text : text;
    if (const auto value = ParseInteger(number)) {
        return *value;
    }
    // Bad text is reported rather than replaced by the default, which leaves the user's entry in
    // the file to be corrected.
    throw SettingsError(file, std::string(key), text);
}

std::string StringKey(const SectionValues& values, std::string_view key,
                      std::string_view fallback) {
    std::string text = values.Get(key);
    if (!text.empty()) {
        return text;
    }
    // An empty default is not written, as the key would read as missing again anyway.
    if (!fallback.empty()) {
        WriteIniString(values.File(), kSection, key, fallback);
    }
    return std::string(fallback);
}

}  // namespace

int32_t ReadIntegerKey(const std::filesystem::path& file, std::string_view key, int32_t fallback,
                       IntegerFormat format) {
    // The temporary SectionValues lives until the call returns, so the reference that IntegerKey
    // takes stays valid.
    return IntegerKey(SectionValues(file), key, fallback, format);
}

std::string ReadStringKey(const std::filesystem::path& file, std::string_view key,
                          std::string_view fallback) {
    return StringKey(SectionValues(file), key, fallback);
}

// Keeps Full at or above Low even when the two voltages are swapped in the file. With a maximum of
// 300 and a minimum of 420 at 33 percent the marks come out as 140 and 196, and Full is raised to
// 196.
BatteryMarks ComputeBatteryMarks(int32_t maxVol, int32_t minVol, int32_t detectPercent) {
    BatteryMarks marks{BatteryMark(minVol, detectPercent), BatteryMark(maxVol, detectPercent)};
    marks.Full = std::max(marks.Full, marks.Low);
    return marks;
}

// May throw SettingsError from any integer key. The settings read before that point are then
// already changed, while indexes is still untouched because it is assigned last.
void LoadSettings(const SettingsFiles& files, AppSettings& settings, ProfileIndexes& indexes) {
    // Must come before the snapshot below; otherwise the first start would miss the template's
    // values and write the defaults over them.
    SeedFromTemplate(files);
    // One read for every key: the file is opened again only to write a missing key back.
    const SectionValues ini(files.ConfigIni);
    const AppSettings defaults;
    using enum IntegerFormat;
    settings.VendorId = IntegerKey(ini, "VID", defaults.VendorId, Hex);
    settings.ProductId = IntegerKey(ini, "PID", defaults.ProductId, Hex);
    const int32_t device = IntegerKey(ini, "CurrentProfile", 0, Decimal);
    settings.Www = StringKey(ini, "WWW", defaults.Www);
    settings.Help = StringKey(ini, "Help", defaults.Help);
    settings.Language = IntegerKey(ini, "Language", defaults.Language, Decimal);
    settings.DpiIndicator = IntegerKey(ini, "DPI Indicator", defaults.DpiIndicator, Decimal);
    settings.BatteryMaxVol = IntegerKey(ini, "BatteryMaxVol", defaults.BatteryMaxVol, Decimal);
    settings.BatteryMinVol = IntegerKey(ini, "BatteryMinVol", defaults.BatteryMinVol, Decimal);
    settings.BatteryDetectPercent =
        IntegerKey(ini, "BatteryDetectPercent", defaults.BatteryDetectPercent, Decimal);
    settings.BatteryValidMin =
        IntegerKey(ini, "BatteryValidMin", defaults.BatteryValidMin, Decimal);
    settings.BatteryValidMax =
        IntegerKey(ini, "BatteryValidMax", defaults.BatteryValidMax, Decimal);
    settings.LowBatteryPercent =
        IntegerKey(ini, "LowBatteryPercent", defaults.LowBatteryPercent, Decimal);
    // Only the value in memory is corrected; the file keeps what it had. 0 and 100 themselves are
    // accepted.
    if (settings.LowBatteryPercent < 0 || settings.LowBatteryPercent > kMaxPercent) {
        settings.LowBatteryPercent = defaults.LowBatteryPercent;
    }
    settings.CpiLevelNotice =
        IntegerKey(ini, kCpiLevelNoticeKey, defaults.CpiLevelNotice, Decimal) != 0;
    settings.RestoreAfterReconnect =
        IntegerKey(ini, kRestoreKey, defaults.RestoreAfterReconnect, Decimal) != 0;

    // Needs the three battery values read above, so it has to stay after them.
    const BatteryMarks marks = ComputeBatteryMarks(settings.BatteryMaxVol, settings.BatteryMinVol,
                                                   settings.BatteryDetectPercent);
    settings.BatteryLowMark = marks.Low;
    settings.BatteryFullMark = marks.Full;

    // The profiles are indexed by this value: one outside the bank means the first profile.
    indexes.Device = (device >= 0 && device < kProfileCount) ? device : 0;
    indexes.Current = indexes.Device;
}

bool SaveProfileSettings(const SettingsFiles& files, const AppSettings& settings,
                         const ProfileIndexes& indexes) {
    // Both writes are made before the results are combined: joining the calls with && would skip
    // the second key after the first failed.
    const bool profileWritten =
        WriteIniString(files.ConfigIni, kSection, "CurrentProfile",
                       FormatInteger(indexes.Device, IntegerFormat::Decimal));
    const bool indicatorWritten =
        WriteIniString(files.ConfigIni, kSection, "DPI Indicator",
                       FormatInteger(settings.DpiIndicator, IntegerFormat::Decimal));
    return profileWritten && indicatorWritten;
}

// An index out of range returns true, since nothing had to be written. The device profile changes
// in memory even when saving fails, and indexes.Current is not changed here.
bool SetDeviceProfile(const SettingsFiles& files, const AppSettings& settings,
                      ProfileIndexes& indexes, int index) {
    if (index == kCurrentProfile) {
        index = indexes.Current;
    }
    if (index < 0 || index >= kProfileCount) {
        return true;
    }
    indexes.Device = index;
    return SaveProfileSettings(files, settings, indexes);
}

// A failed write goes unreported; the language then holds only until the program ends.
void SaveLanguage(const SettingsFiles& files, const AppSettings& settings) {
    WriteIniString(files.ConfigIni, kSection, "Language",
                   FormatInteger(settings.Language, IntegerFormat::Decimal));
}

// Stored as 1 or 0; LoadSettings takes any value other than 0 as on.
bool SaveDesktopOptions(const SettingsFiles& files, const AppSettings& settings) {
    const bool noticeWritten =
        WriteIniString(files.ConfigIni, kSection, kCpiLevelNoticeKey,
                       FormatInteger(settings.CpiLevelNotice ? 1 : 0, IntegerFormat::Decimal));
    const bool restoreWritten = WriteIniString(
        files.ConfigIni, kSection, kRestoreKey,
        FormatInteger(settings.RestoreAfterReconnect ? 1 : 0, IntegerFormat::Decimal));
    return noticeWritten && restoreWritten;
}

// -1 stands for no stored level, and it is written to currentDpi.ini when the key is missing.
// Throws SettingsError when the stored text is not an integer.
void LoadActiveCpiLevel(const SettingsFiles& files, AppSettings& settings) {
    settings.ActiveCpiLevel =
        ReadIntegerKey(files.CurrentDpiIni, "DPI", -1, IntegerFormat::Decimal);
}

void SaveActiveCpiLevel(const SettingsFiles& files, const AppSettings& settings) {
    WriteIniString(files.CurrentDpiIni, kSection, "DPI",
                   FormatInteger(settings.ActiveCpiLevel, IntegerFormat::Decimal));
}

}  // namespace vantrel
