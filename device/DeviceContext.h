#pragma once

// What the device link shares with the rest of the program.

#include "core/profile/ProfileBank.h"
#include "core/settings/Settings.h"

namespace vantrel {

struct DeviceContext {
    AppSettings& Settings;
    SettingsFiles Files;
    ProfileBank& Bank;
    // Device and peer events are dropped until start-up is complete.
    bool DeviceEventsEnabled = false;
    bool Terminating = false;
};

}  // namespace vantrel
