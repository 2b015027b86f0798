#pragma once

// The profile files: Default1.pro..Default5.pro in the config folder, each one MouseProfile
// record byte for byte. Loading repairs a missing or damaged file with the factory profile;
// every write is atomic, so a crash or a full disk never leaves half a profile behind.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/profile/ProfileBank.h"
#include "core/profile/ProfileCheck.h"
#include "core/settings/Settings.h"

namespace vantrel {

// What loading found: a valid file, no file (the factory profile was written), or a damaged
// one (kept aside, then replaced by the factory profile).
enum class ProfileFileState { NotLoaded, Valid, Created, Repaired };

// How an import ended. Refused names the field when the file was a profile whose values the
// mouse or the desktop would not take; a file that is no profile at all leaves it empty.
struct ImportResult {
    bool Imported = false;
    std::optional<FieldProblem> Refused;
    explicit operator bool() const { return Imported; }
};

// Whether an apply makes the current profile the device profile too.
enum class DeviceProfileUpdate { Keep, MakeCurrent };

// The record held by a file's bytes when it is a valid profile: exactly 1673 bytes whose stored
// checksum matches.
std::optional<MouseProfile> ParseProfileFile(const std::filesystem::path& path);

// Told when the current profile changes, so that what shows it refreshes.
class ProfileStoreHost {
public:
    virtual void HandleProfileSelected(int index) = 0;

protected:
    ~ProfileStoreHost() = default;
};

class ProfileStore {
public:
    ProfileStore(ProfileBank& bank, AppSettings& settings, SettingsFiles files,
                 std::filesystem::path configDir, ProfileStoreHost& host);
    // For a store whose profile changes nothing shows.
    ProfileStore(ProfileBank& bank, AppSettings& settings, SettingsFiles files,
                 std::filesystem::path configDir);

    std::filesystem::path ProfilePath(int index) const;
    // Where a damaged file is kept when loading replaces it with the factory profile.
    std::filesystem::path DamagedCopyPath(int index) const;

    // kAllProfiles: all five; 0..4: that one; 5 or more: nothing. Returns false when a selected
    // file could not be written (the record in memory keeps its contents).
    bool SaveProfiles(int index);
    // What an apply keeps before it sends: the current profile becomes the device profile (when
    // asked) and all five profiles are saved. False when a profile file could not be written.
    bool SaveForApply(DeviceProfileUpdate update);
    // kAllProfiles: all five; 0..4: that one; 5 or more: none. Then, whatever the index, the CPI
    // level last reported by the mouse goes into the device profile and the device profile
    // becomes the current one. Throws SettingsError for a non-integer currentDpi.ini value.
    void LoadProfiles(int index);
    ProfileFileState FileState(int index) const { return states_.at(index); }
    // Whether the last write of the profile's file failed, as when loading could not put the
    // factory profile in place of a missing or damaged one; and why.
    bool WriteFailed(int index) const { return static_cast<bool>(writeErrors_.at(index)); }
    const std::error_code& WriteError(int index) const { return writeErrors_.at(index); }
    // What the last save that failed could not write, and why; empty when the last saves worked.
    std::string SaveFailure() const;

    bool ExportProfile(const std::filesystem::path& path, std::error_code& error);
    bool ExportProfile(const std::filesystem::path& path) {
        std::error_code ignored;
        return ExportProfile(path, ignored);
    }
    // Imported when the file was a valid profile with every field in range and has replaced the
    // current one (not yet saved); otherwise nothing changes.
    ImportResult ImportProfile(const std::filesystem::path& path);
    // Makes the profile current and tells the host; nothing is saved or sent.
    void SelectProfile(int index);
    // Whether the five profiles in memory are what their files hold: false while the window
    // holds edits nobody applied, or a file is unreadable. The device profile's level counts as
    // loading puts it (the one the mouse last reported), since the mouse changes it on its own.
    bool MatchesFiles() const;

private:
    bool SaveOne(int index);
    void LoadOne(int index);

    ProfileBank& bank_;
    AppSettings& settings_;
    ProfileStoreHost& host_;
    SettingsFiles files_;
    std::filesystem::path configDir_;
    std::array<ProfileFileState, kProfileCount> states_{};
    std::array<std::error_code, kProfileCount> writeErrors_{};
    bool settingsWriteFailed_ = false;
};

}  // namespace vantrel
