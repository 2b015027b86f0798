#pragma once

// Applying a profile as the user asks for it: the files are saved and the desktop's pointer
// settings set first, so nothing is lost whatever the mouse does, then the profile is sent.

#include "core/profile/ProfileStore.h"
#include "desktop/PointerSettings.h"
#include "device/DeviceLink.h"

namespace vantrel {

class ProfileApplier {
public:
    ProfileApplier(ProfileStore& store, ProfileBank& bank, const AppSettings& settings,
                   DeviceLink& link, PointerSettingsBackend& pointer)
        : store_(store), bank_(bank), settings_(settings), link_(link), pointer_(pointer) {}

    // Device events that would change the profile wait until it ends.
    [[nodiscard]] ApplyResult ApplyProfileToDevice(DeviceProfileUpdate update);

private:
    ProfileStore& store_;
    ProfileBank& bank_;
    const AppSettings& settings_;
    DeviceLink& link_;
    PointerSettingsBackend& pointer_;
};

}  // namespace vantrel
