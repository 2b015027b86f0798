#pragma once

// Reading and writing config.ini and currentDpi.ini. Each read or write opens the file afresh;
// nothing is cached. A missing or empty integer key is written back with its default.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/settings/AppSettings.h"

namespace vantrel {

struct SettingsFiles {
    std::filesystem::path ConfigIni;      // config.ini in the state dir
    std::filesystem::path TemplateIni;    // config-set.ini in the data dir, never written
    std::filesystem::path CurrentDpiIni;  // currentDpi.ini in the state dir

    static SettingsFiles In(const std::filesystem::path& stateDir,
                            const std::filesystem::path& dataDir);
};

// A non-empty integer value that is not an integer. Start-up stops on it and shows the message.
class SettingsError : public std::runtime_error {
public:
    SettingsError(std::filesystem::path file, std::string key, std::string value);

    const std::filesystem::path& File() const { return file_; }
    const std::string& Key() const { return key_; }
    const std::string& Value() const { return value_; }

private:
    std::filesystem::path file_;
    std::string key_;
    std::string value_;
};

enum class IntegerFormat { Decimal, Hex };

// Missing or empty: the default, written back ("%04X" for hex keys). Throws SettingsError when
// the value is not an integer.
int32_t ReadIntegerKey(const std::filesystem::path& file, std::string_view key, int32_t fallback,
                       IntegerFormat format);
// Missing or empty: the default, written back only when it is not empty.
std::string ReadStringKey(const std::filesystem::path& file, std::string_view key,
                          std::string_view fallback);

BatteryMarks ComputeBatteryMarks(int32_t maxVol, int32_t minVol, int32_t detectPercent);

// Seeds config.ini from the template on first start, reads every key, derives the battery marks
// and makes the device profile the current one. A CurrentProfile outside 0..4 counts as 0.
void LoadSettings(const SettingsFiles& files, AppSettings& settings, ProfileIndexes& indexes);

// False when config.ini could not be written.
bool SaveProfileSettings(const SettingsFiles& files, const AppSettings& settings,
                         const ProfileIndexes& indexes);
// kCurrentProfile takes the current profile; 0..4 becomes the device profile and is saved; others
// are ignored. False when config.ini could not be written.
bool SetDeviceProfile(const SettingsFiles& files, const AppSettings& settings,
                      ProfileIndexes& indexes, int index);
void SaveLanguage(const SettingsFiles& files, const AppSettings& settings);
// The tray's check items (CpiLevelNotice, RestoreAfterReconnect). False when config.ini could
// not be written.
bool SaveDesktopOptions(const SettingsFiles& files, const AppSettings& settings);
void LoadActiveCpiLevel(const SettingsFiles& files, AppSettings& settings);
void SaveActiveCpiLevel(const SettingsFiles& files, const AppSettings& settings);

}  // namespace vantrel
