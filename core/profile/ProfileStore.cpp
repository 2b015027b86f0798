/*
 * Keeps the profiles in memory and their files in step. Loading, importing and comparing all read
 * through ParseProfileFile, which accepts a record only at its exact size and with a matching
 * checksum. Every write refreshes that checksum first, because edits in memory leave it stale. The
 * bank and the settings are shared by reference with the rest of the program. The outcome of each
 * profile write stays in a slot per profile, from which SaveFailure builds its text after a save.
 */
#include "core/profile/ProfileStore.h"

#include "core/common/FileIo.h"
#include "core/profile/DefaultProfiles.h"

namespace vantrel {

namespace {

// A negative index selects every profile; an index past the last one equals none in the callers'
// loops and so selects nothing.
bool Selected(int index, int profile) {
    return index < 0 || index == profile;
}

}  // namespace

std::optional<MouseProfile> ParseProfileFile(const std::filesystem::path& path) {
    // One byte more than a record, so that a longer file shows itself.
    const auto bytes = ReadFileBytes(path, kProfileSize + 1);
    // The exact size also keeps the copy below inside the fixed-size image.
    if (!bytes || bytes->size() != kProfileSize) {
        return std::nullopt;
    }
    MouseProfile::Image image{};
    std::copy(bytes->begin(), bytes->end(), image.begin());
    MouseProfile record(image);
    if (!record.HasValidChecksum()) {
        return std::nullopt;
    }
    return record;
}

namespace {

class NoProfileStoreHost final : public ProfileStoreHost {
public:
    void HandleProfileSelected(int) override {}
};

// Static, since a store keeps a reference to its host; it has no state, so any number of stores
// can share it.
NoProfileStoreHost noHost;

}  // namespace

// The bank, the settings and the host are held by reference and must outlive the store.
ProfileStore::ProfileStore(ProfileBank& bank, AppSettings& settings, SettingsFiles files,
                           std::filesystem::path configDir, ProfileStoreHost& host)
    : bank_(bank),
      settings_(settings),
      host_(host),
      files_(std::move(files)),
      configDir_(std::move(configDir)) {}

ProfileStore::ProfileStore(ProfileBank& bank, AppSettings& settings, SettingsFiles files,
                           std::filesystem::path configDir)
    : ProfileStore(bank, settings, std::move(files), std::move(configDir), noHost) {}

// Files count from 1 and indexes from 0: index 0 is Default1.pro.
std::filesystem::path ProfileStore::ProfilePath(int index) const {
    return configDir_ / ("Default" + std::to_string(index + 1) + ".pro");
}

std::filesystem::path ProfileStore::DamagedCopyPath(int index) const {
    std::filesystem::path path = ProfilePath(index);
    // Appends to the file name, giving Default1.pro.damaged; the / operator would make a path
    // below the file instead.
    path += ".damaged";
    return path;
}

// The index is not checked here, so callers pass 0 to kProfileCount - 1.
bool ProfileStore::SaveOne(int index) {
    MouseProfile& record = bank_.Profiles[index];
    record.StoreChecksum();
    return AtomicWriteFile(ProfilePath(index), record.Bytes().data(), kProfileSize,
                           writeErrors_[index]);
}

bool ProfileStore::SaveForApply(DeviceProfileUpdate update) {
    // With Keep the settings are not written and the flag falls back to false, clearing a failure
    // from an earlier apply.
    settingsWriteFailed_ = update == DeviceProfileUpdate::MakeCurrent &&
                           !SetDeviceProfile(files_, settings_, bank_.Index, kCurrentProfile);
    // Runs even after the settings write failed, so the edits in the profiles still reach their
    // files.
    const bool profilesSaved = SaveProfiles(kAllProfiles);
    return profilesSaved && !settingsWriteFailed_;
}

std::string ProfileStore::SaveFailure() const {
    std::string text;
    for (int profile = 0; profile < kProfileCount; ++profile) {
        if (WriteFailed(profile)) {
            text += (text.empty() ? "" : "; ") +
                    WriteFailureText(ProfilePath(profile), writeErrors_[profile]);
        }
    }
    if (settingsWriteFailed_) {
        text += (text.empty() ? "" : "; ") + WriteFailureText(files_.ConfigIni, {});
    }
    return text;
}

bool ProfileStore::SaveProfiles(int index) {
    if (index >= kProfileCount) {
        return true;
    }
    ProfileBusy busy(bank_.Busy);
    std::error_code ec;
    // Creates only the last folder of the path; its parent must already exist.
    std::filesystem::create_directory(configDir_, ec);
    bool allWritten = true;
    for (int profile = 0; profile < kProfileCount; ++profile) {
        if (Selected(index, profile)) {
            // SaveOne stands on the left so that it still runs after an earlier failure; the other
            // way round, the first failed file would skip all later ones.
            allWritten = SaveOne(profile) && allWritten;
        }
    }
    return allWritten;
}

void ProfileStore::LoadOne(int index) {
    const std::filesystem::path path = ProfilePath(index);
    if (auto record = ParseProfileFile(path)) {
        bank_.Profiles[index] = *record;
        states_[index] = ProfileFileState::Valid;
        return;
    }
    // Keep what was there for the user before the factory profile takes its place.
    std::error_code ec;
    // Asked before the rename and the save, which both change whether the path exists; the answer
    // separates Repaired from Created.
    const bool existed = std::filesystem::exists(path, ec);
    if (std::filesystem::is_regular_file(path, ec)) {
        // A copy left by earlier damage is replaced, so only the latest damaged file is kept.
        std::filesystem::rename(path, DamagedCopyPath(index), ec);
    }
    BuildDefaultProfiles(bank_, index);
    SaveProfiles(index);
    states_[index] = existed ? ProfileFileState::Repaired : ProfileFileState::Created;
}

void ProfileStore::LoadProfiles(int index) {
    ProfileBusy busy(bank_.Busy);
    if (index < kProfileCount) {
        for (int profile = 0; profile < kProfileCount; ++profile) {
            if (Selected(index, profile)) {
                LoadOne(profile);
            }
        }
    }
    // Before the level is read: a damaged currentDpi.ini must not leave another profile shown.
    bank_.Index.Current = bank_.Index.Device;
    LoadActiveCpiLevel(files_, settings_);
    // A level outside the range leaves the one stored in the device profile's record.
    if (settings_.ActiveCpiLevel >= 0 && settings_.ActiveCpiLevel < kCpiLevelCount) {
        bank_.Device().SetSelectedCpiLevel(static_cast<uint8_t>(settings_.ActiveCpiLevel));
    }
}

bool ProfileStore::MatchesFiles() const {
    for (int profile = 0; profile < kProfileCount; ++profile) {
        std::optional<MouseProfile> stored = ParseProfileFile(ProfilePath(profile));
        if (!stored) {
            return false;
        }
        // Applies the same level and range test as LoadProfiles, so that a level changed on the
        // mouse does not count as an edit.
        if (profile == bank_.Index.Device && settings_.ActiveCpiLevel >= 0 &&
            settings_.ActiveCpiLevel < kCpiLevelCount) {
            stored->SetSelectedCpiLevel(static_cast<uint8_t>(settings_.ActiveCpiLevel));
        }
        // The checksum is refreshed only when a profile is written.
        MouseProfile held = bank_.Profiles[profile];
        // Both sides are refreshed on copies: the held record may carry a stale checksum after
        // edits, and the stored one after its level was set.
        held.StoreChecksum();
        stored->StoreChecksum();
        if (held != *stored) {
            return false;
        }
    }
    return true;
}

bool ProfileStore::ExportProfile(const std::filesystem::path& path, std::error_code& error) {
    MouseProfile& record = bank_.Current();
    record.StoreChecksum();
    return AtomicWriteFile(path, record.Bytes().data(), kProfileSize, error);
}

ImportResult ProfileStore::ImportProfile(const std::filesystem::path& path) {
    const auto record = ParseProfileFile(path);
    if (!record) {
        return {};
    }
    // Checked before the bank is touched, so a refused file leaves the current profile as it was.
    if (auto problem = CheckProfile(*record)) {
        return {false, std::move(problem)};
    }
    bank_.Current() = *record;
    return {true, std::nullopt};
}

void ProfileStore::SelectProfile(int index) {
    if (index < 0 || index >= kProfileCount) {
        return;
    }
    // Set before the host is told, so a host that reads the bank already finds the new profile.
    bank_.Index.Current = index;
    host_.HandleProfileSelected(index);
}

}  // namespace vantrel
