#pragma once

// What the device link shares with the rest of the program, and the hooks through which it
// reaches the windows (supplied by the main window; empty hooks do nothing).

#include <functional>

#include "core/settings/Settings.h"
#include "core/profile/ProfileBank.h"
#include "core/profile/ProfileStore.h"

namespace vantrel {

struct DeviceContext {
    AppSettings& Settings;
    SettingsFiles Files;
    ProfileBank& Bank;
    ProfileStore& Store;
    // Device and peer events are dropped until start-up is complete.
    bool DeviceEventsEnabled = false;
    bool Terminating = false;
};

struct DeviceUiHooks {
    std::function<void()> UpdateConnectionIndicators;
    std::function<void(bool show, bool force)> ShowMainWindow;
    std::function<void()> CloseMainWindow;
    std::function<void()> RefreshBatteryDisplay;
    // The CPI page's level display, after the mouse reported a new level in use.
    std::function<void()> ShowCpiLevels;
    // Disables (false) and enables again (true) the windows and tray around an apply.
    std::function<void(bool enabled)> SetUiEnabled;
    std::function<void(const MouseProfile& profile)> ApplyPointerSettings;
};

template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

}  // namespace vantrel
