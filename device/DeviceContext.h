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
    // A profile other than the device profile was sent for the focused application: the level
    // the mouse reports belongs to that one, so it changes no record and no file.
    bool Transient = false;
    // The level the mouse is on meanwhile, kept apart from the device profile's.
    int TransientCpiLevel = -1;
};

}  // namespace vantrel
