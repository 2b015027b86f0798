#pragma once

// The values of config.ini and the profile indexes that start-up derives from them.

#include <cstdint>
#include <string>

namespace vantrel {

constexpr int kProfileCount = 5;
// Profile indexes that stand for more than one profile, where a call takes either.
constexpr int kAllProfiles = -1;
constexpr int kCurrentProfile = -1;

// Until the receiver's own ids are known these are a test vendor's ids; users set VID and PID in
// config.ini for their receiver.
constexpr int32_t kDefaultVendorId = 0x1209;
constexpr int32_t kDefaultProductId = 0x0001;

struct AppSettings {
    int32_t VendorId = kDefaultVendorId;
    int32_t ProductId = kDefaultProductId;
    std::string Www;
    std::string Help;
    int32_t Language = -1;  // -1: follow the desktop's language
    int32_t DpiIndicator = 0;
    int32_t BatteryMaxVol = 420;  // hundredths of a volt
    int32_t BatteryMinVol = 300;
    int32_t BatteryDetectPercent = 50;
    int32_t BatteryValidMin = 0;
    int32_t BatteryValidMax = 249;
    // Below this share of the battery's range the desktop is told; 0 tells nothing.
    int32_t LowBatteryPercent = 15;
    // A level chosen on the mouse is shown on screen for a moment.
    bool CpiLevelNotice = true;
    // The device profile is sent again when the receiver comes back or the system wakes.
    bool RestoreAfterReconnect = false;
    int BatteryLowMark = 0;
    int BatteryFullMark = 0;
    // Last CPI level the mouse reported (currentDpi.ini): -1, or 0..5.
    int32_t ActiveCpiLevel = -1;
};

// Which profile the pages show and which one was last applied to the mouse.
struct ProfileIndexes {
    int Current = 0;
    int Device = 0;
};

struct BatteryMarks {
    int Low = 0;
    int Full = 0;
};

}  // namespace vantrel
