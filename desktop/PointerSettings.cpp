#include "desktop/PointerSettings.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kControlMin = -5, kControlMax = 5;
constexpr int kSpeedMin = 1, kSpeedMax = 20, kSpeedMiddle = 10, kSpeedStep = 2;
constexpr int kClickMin = 200, kClickMax = 900, kClickStep = 70, kClickControlMax = 10;
constexpr int kWheelMin = 1, kWheelMax = 10, kWheelOnePage = -1;
constexpr std::size_t kAccelerationIndex = 2;

}  // namespace

int PointerSpeedFromControl(int value) {
    if (value <= kControlMin) {
        return kSpeedMin;
    }
    if (value >= kControlMax) {
        return kSpeedMax;
    }
    return kSpeedStep * value + kSpeedMiddle;
}

int PointerSpeedToControl(int speed) {
    if (speed <= kSpeedMin) {
        return kControlMin;
    }
    if (speed >= kSpeedMax) {
        return kControlMax;
    }
    return (speed - kSpeedMiddle) / kSpeedStep;
}

int DoubleClickTimeFromControl(int value) {
    if (value <= 0) {
        return kClickMin;
    }
    if (value >= kClickControlMax) {
        return kClickMax;
    }
    return kClickStep * value + kClickMin;
}

int DoubleClickTimeToControl(int time) {
    if (time <= kClickMin) {
        return 0;
    }
    if (time >= kClickMax) {
        return kClickControlMax;
    }
    return (time - kClickMin) / kClickStep;
}

void ApplyPointerSettings(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    if (auto mouse = desktop.ReadAcceleration()) {
        const bool on = profile.EnhancePointerPrecision() != 0;
        if (((*mouse)[kAccelerationIndex] != 0) != on) {
            (*mouse)[kAccelerationIndex] = on ? 1 : 0;
            desktop.WriteAcceleration(*mouse);
        }
    }
    const int speed = profile.PointerSpeed();
    if (speed >= kSpeedMin && speed <= kSpeedMax) {
        if (const auto current = desktop.ReadSpeed(); current && *current != speed) {
            desktop.WriteSpeed(speed);
        }
    }
    const int lines = profile.WheelScrollLines();
    if (lines >= kWheelMin && lines <= kWheelMax) {
        const int wanted = profile.WheelOnePage() != 0 ? kWheelOnePage : lines;
        if (const auto current = desktop.ReadWheelLines(); current && *current != wanted) {
            desktop.WriteWheelLines(wanted);
        }
    }
    if (const auto trails = desktop.ReadTrails()) {
        const bool on = profile.PointerTrailsOn() != 0;
        const int wanted = profile.PointerTrailsLength() + 1;
        if (!((*trails > 1) == on && wanted == *trails)) {
            desktop.WriteTrails(on ? wanted : 0);
        }
    }
    // A user who sets the double-click speed expects it to take effect.
    const int time = profile.DoubleClickTime();
    if (const auto current = desktop.ReadDoubleClickTime(); current && *current != time) {
        desktop.WriteDoubleClickTime(time);
    }
}

}  // namespace vantrel
