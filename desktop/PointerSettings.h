#pragma once

// The desktop pointer settings a profile carries: the value mappings of the Advanced page, the
// interface to the desktop's settings, and the apply step that writes only what differs.

#include <array>
#include <memory>
#include <optional>

#include "core/profile/MouseProfile.h"

namespace vantrel {

// Page control values and profile fields.
int PointerSpeedFromControl(int value);     // -5..5 to 1..20
int PointerSpeedToControl(int speed);       // 1..20 to -5..5
int DoubleClickTimeFromControl(int value);  // 0..10 to 200..900 ms
int DoubleClickTimeToControl(int time);

// Reported for a value a desktop has no setting for, or when it cannot be read.
class PointerSettingsBackend {
public:
    virtual ~PointerSettingsBackend() = default;
    // Threshold 1, threshold 2, acceleration.
    virtual std::optional<std::array<int, 3>> ReadAcceleration() = 0;
    virtual void WriteAcceleration(const std::array<int, 3>& values) = 0;
    virtual std::optional<int> ReadSpeed() = 0;  // 1..20
    virtual void WriteSpeed(int speed) = 0;
    virtual std::optional<int> ReadWheelLines() = 0;  // -1: a page per notch
    virtual void WriteWheelLines(int lines) = 0;
    virtual std::optional<int> ReadTrails() = 0;
    virtual void WriteTrails(int count) = 0;
    virtual std::optional<int> ReadDoubleClickTime() = 0;
    virtual void WriteDoubleClickTime(int milliseconds) = 0;
};

// Writes the profile's pointer settings where they differ from the desktop's; a setting that
// cannot be read is left alone.
void ApplyPointerSettings(const MouseProfile& profile, PointerSettingsBackend& desktop);

// The desktop's settings: GNOME's mouse settings where that schema exists, else a backend that
// reads nothing and so writes nothing.
std::unique_ptr<PointerSettingsBackend> MakeDesktopPointerSettings();

}  // namespace vantrel
