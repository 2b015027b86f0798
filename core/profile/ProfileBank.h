#pragma once

// The five profiles in memory, which one the pages show and which one is on the mouse, and the
// busy flag that keeps mouse reports out of the records while they are rebuilt, loaded, saved or
// applied.

#include <array>

#include "core/profile/MouseProfile.h"
#include "core/settings/AppSettings.h"

namespace vantrel {

struct ProfileBank {
    std::array<MouseProfile, kProfileCount> Profiles;
    ProfileIndexes Index;
    bool Busy = false;

    MouseProfile& Current() { return Profiles.at(Index.Current); }
    const MouseProfile& Current() const { return Profiles.at(Index.Current); }
    MouseProfile& Device() { return Profiles.at(Index.Device); }
    const MouseProfile& Device() const { return Profiles.at(Index.Device); }
};

// Sets the busy flag for its lifetime and then puts back the value it found, so nested
// operations leave the flag as it was.
class ProfileBusy {
public:
    explicit ProfileBusy(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~ProfileBusy() { flag_ = previous_; }
    ProfileBusy(const ProfileBusy&) = delete;
    ProfileBusy& operator=(const ProfileBusy&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace vantrel
