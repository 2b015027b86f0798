#include "core/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/common/FileIo.h"
#include "core/common/IniFile.h"
#include "core/common/IntegerText.h"

namespace vantrel {

namespace {

constexpr std::string_view kSection = "Setting";
constexpr std::size_t kMaxTemplateBytes = 1 << 20;

// The battery is read as an 8-bit value against 1.8 V full scale of the battery voltage
// divided down to BatteryDetectPercent percent; voltages are in hundredths of a volt.
constexpr double kPercentOfHundredths = 0.0001;
constexpr double kFullScaleReading = 255.0;
constexpr double kFullScaleVolts = 1.8;
constexpr int kMaxReading = 255;
constexpr int32_t kMaxPercent = 100;
constexpr std::string_view kCpiLevelNoticeKey = "CpiLevelNotice";
constexpr std::string_view kRestoreKey = "RestoreAfterReconnect";

std::string FormatInteger(int32_t value, IntegerFormat format) {
    char text[16];
    std::snprintf(text, sizeof text, format == IntegerFormat::Hex ? "%04X" : "%d",
                  format == IntegerFormat::Hex ? static_cast<unsigned>(value) : value);
    return text;
}

int BatteryMark(int32_t volts, int32_t detectPercent) {
    const double reading = static_cast<double>(static_cast<int64_t>(volts) * detectPercent) *
                           kPercentOfHundredths * kFullScaleReading * (1.0 / kFullScaleVolts);
    return static_cast<int>(std::clamp(std::trunc(reading), 0.0, double{kMaxReading}));
}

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

SettingsError::SettingsError(std::filesystem::path file, std::string key, std::string value)
    : std::runtime_error(NotAnIntegerMessage(file, key, value)),
      file_(std::move(file)),
      key_(std::move(key)),
      value_(std::move(value)) {}

int32_t ReadIntegerKey(const std::filesystem::path& file, std::string_view key, int32_t fallback,
                       IntegerFormat format) {
    const std::string text = ReadIniString(file, kSection, key);
    if (text.empty()) {
        WriteIniString(file, kSection, key, FormatInteger(fallback, format));
        return fallback;
    }
    const std::string number = format == IntegerFormat::Hex ? "0x" + text : text;
    if (const auto value = ParseInteger(number)) {
        return *value;
    }
    throw SettingsError(file, std::string(key), text);
}

std::string ReadStringKey(const std::filesystem::path& file, std::string_view key,
                          std::string_view fallback) {
    std::string text = ReadIniString(file, kSection, key);
    if (!text.empty()) {
        return text;
    }
    if (!fallback.empty()) {
        WriteIniString(file, kSection, key, fallback);
    }
    return std::string(fallback);
}

BatteryMarks ComputeBatteryMarks(int32_t maxVol, int32_t minVol, int32_t detectPercent) {
    BatteryMarks marks{BatteryMark(minVol, detectPercent), BatteryMark(maxVol, detectPercent)};
    marks.Full = std::max(marks.Full, marks.Low);
    return marks;
}

void LoadSettings(const SettingsFiles& files, AppSettings& settings, ProfileIndexes& indexes) {
    SeedFromTemplate(files);
    const auto& ini = files.ConfigIni;
    const AppSettings defaults;
    using enum IntegerFormat;
    settings.VendorId = ReadIntegerKey(ini, "VID", defaults.VendorId, Hex);
    settings.ProductId = ReadIntegerKey(ini, "PID", defaults.ProductId, Hex);
    const int32_t device = ReadIntegerKey(ini, "CurrentProfile", 0, Decimal);
    settings.Www = ReadStringKey(ini, "WWW", defaults.Www);
    settings.Help = ReadStringKey(ini, "Help", defaults.Help);
    settings.Language = ReadIntegerKey(ini, "Language", defaults.Language, Decimal);
    settings.DpiIndicator = ReadIntegerKey(ini, "DPI Indicator", defaults.DpiIndicator, Decimal);
    settings.BatteryMaxVol = ReadIntegerKey(ini, "BatteryMaxVol", defaults.BatteryMaxVol, Decimal);
    settings.BatteryMinVol = ReadIntegerKey(ini, "BatteryMinVol", defaults.BatteryMinVol, Decimal);
    settings.BatteryDetectPercent =
        ReadIntegerKey(ini, "BatteryDetectPercent", defaults.BatteryDetectPercent, Decimal);
    settings.BatteryValidMin =
        ReadIntegerKey(ini, "BatteryValidMin", defaults.BatteryValidMin, Decimal);
    settings.BatteryValidMax =
        ReadIntegerKey(ini, "BatteryValidMax", defaults.BatteryValidMax, Decimal);
    settings.LowBatteryPercent =
        ReadIntegerKey(ini, "LowBatteryPercent", defaults.LowBatteryPercent, Decimal);
    if (settings.LowBatteryPercent < 0 || settings.LowBatteryPercent > kMaxPercent) {
        settings.LowBatteryPercent = defaults.LowBatteryPercent;
    }
    settings.CpiLevelNotice =
        ReadIntegerKey(ini, kCpiLevelNoticeKey, defaults.CpiLevelNotice, Decimal) != 0;
    settings.RestoreAfterReconnect =
        ReadIntegerKey(ini, kRestoreKey, defaults.RestoreAfterReconnect, Decimal) != 0;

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
    const bool profileWritten =
        WriteIniString(files.ConfigIni, kSection, "CurrentProfile",
                       FormatInteger(indexes.Device, IntegerFormat::Decimal));
    const bool indicatorWritten =
        WriteIniString(files.ConfigIni, kSection, "DPI Indicator",
                       FormatInteger(settings.DpiIndicator, IntegerFormat::Decimal));
    return profileWritten && indicatorWritten;
}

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

void SaveLanguage(const SettingsFiles& files, const AppSettings& settings) {
    WriteIniString(files.ConfigIni, kSection, "Language",
                   FormatInteger(settings.Language, IntegerFormat::Decimal));
}

bool SaveDesktopOptions(const SettingsFiles& files, const AppSettings& settings) {
    const bool noticeWritten =
        WriteIniString(files.ConfigIni, kSection, kCpiLevelNoticeKey,
                       FormatInteger(settings.CpiLevelNotice ? 1 : 0, IntegerFormat::Decimal));
    const bool restoreWritten = WriteIniString(
        files.ConfigIni, kSection, kRestoreKey,
        FormatInteger(settings.RestoreAfterReconnect ? 1 : 0, IntegerFormat::Decimal));
    return noticeWritten && restoreWritten;
}

void LoadActiveCpiLevel(const SettingsFiles& files, AppSettings& settings) {
    settings.ActiveCpiLevel =
        ReadIntegerKey(files.CurrentDpiIni, "DPI", -1, IntegerFormat::Decimal);
}

void SaveActiveCpiLevel(const SettingsFiles& files, const AppSettings& settings) {
    WriteIniString(files.CurrentDpiIni, kSection, "DPI",
                   FormatInteger(settings.ActiveCpiLevel, IntegerFormat::Decimal));
}

}  // namespace vantrel
