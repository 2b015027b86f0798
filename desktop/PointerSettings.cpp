/*
 * Converts between page control values and profile values, and applies a profile to the desktop
 * one setting at a time. Each Apply helper reads the current value first and does nothing when the
 * backend returns none. Speed, wheel, trails and double-click values are also checked against
 * their ranges, so an invalid one skips its own setting and the others still apply.
 */
#include "desktop/PointerSettings.h"

#include <algorithm>

#include "core/profile/ProfileCheck.h"

namespace vantrel {

namespace {

constexpr int kControlMin = -5, kControlMax = 5;
constexpr int kSpeedMin = range::kPointerSpeed.Min, kSpeedMax = range::kPointerSpeed.Max;
constexpr int kSpeedMiddle = 10, kSpeedStep = 2;
constexpr int kClickMin = range::kDoubleClickTime.Min, kClickMax = range::kDoubleClickTime.Max;
constexpr int kClickStep = 70, kClickControlMax = 10;
constexpr int kWheelOnePage = -1;
constexpr std::size_t kAccelerationIndex = 2;

void ApplyAcceleration(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    if (auto mouse = desktop.ReadAcceleration()) {
        const bool on = profile.EnhancePointerPrecision() != 0;
        // Compared as on or off, so an acceleration of 2 already counts as on and is kept. The two
        // thresholds are written back as they were read.
        if (((*mouse)[kAccelerationIndex] != 0) != on) {
            (*mouse)[kAccelerationIndex] = on ? 1 : 0;
            desktop.WriteAcceleration(*mouse);
        }
    }
}

void ApplySpeed(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    const int speed = profile.PointerSpeed();
    if (!range::kPointerSpeed.Contains(speed)) {
        return;
    }
    if (const auto current = desktop.ReadSpeed(); current && *current != speed) {
        desktop.WriteSpeed(speed);
    }
}

// Also with one page per notch, a line count out of range leaves the wheel alone.
void ApplyWheel(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    const int lines = profile.WheelScrollLines();
    if (!range::kWheelScrollLines.Contains(lines)) {
        return;
    }
    const int wanted = profile.WheelOnePage() != 0 ? kWheelOnePage : lines;
    if (const auto current = desktop.ReadWheelLines(); current && *current != wanted) {
        desktop.WriteWheelLines(wanted);
    }
}

// Switching trails off is always safe; a length out of range is not shown.
void ApplyTrails(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    const bool on = profile.PointerTrailsOn() != 0;
    const int length = profile.PointerTrailsLength();
    if (on && !range::kPointerTrailsLength.Contains(length)) {
        return;
    }
    if (const auto trails = desktop.ReadTrails()) {
        // Widened before adding 1, because the length is not range-checked when trails are off and
        // could be the largest int. With trails on and length 5 the count is 6: a desktop at 6 is
        // left alone, one at 0 gets 6.
        const int64_t wanted = int64_t{length} + 1;  // the count for this length
        if (!((*trails > 1) == on && wanted == *trails)) {
            desktop.WriteTrails(on ? static_cast<int>(wanted) : 0);
        }
    }
}

// A user who sets the double-click speed expects it to take effect.
void ApplyDoubleClick(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    const int time = profile.DoubleClickTime();
    if (!range::kDoubleClickTime.Contains(time)) {
        return;
    }
    if (const auto current = desktop.ReadDoubleClickTime(); current && *current != time) {
        desktop.WriteDoubleClickTime(time);
    }
}

}  // namespace

int PointerSpeedFromControl(int value) {
    if (value <= kControlMin) {
        return kSpeedMin;
    }
    if (value >= kControlMax) {
        return kSpeedMax;
    }
    // Between the ends each control step is worth 2: -4 gives 2, 0 gives 10 and 4 gives 18. The
    // ends are handled above, since -5 would give 0 here, below the lowest speed.
    return kSpeedStep * value + kSpeedMiddle;
}

int PointerSpeedToControl(int speed) {
    if (speed <= kSpeedMin) {
        return kControlMin;
    }
    if (speed >= kSpeedMax) {
        return kControlMax;
    }
    // Division truncates toward zero, so odd speeds move toward the middle: 9 and 11 both give 0,
    // and 0 converts back to 10.
    return (speed - kSpeedMiddle) / kSpeedStep;
}

int DoubleClickTimeFromControl(int value) {
    if (value <= 0) {
        return kClickMin;
    }
    if (value >= kClickControlMax) {
        return kClickMax;
    }
    // With a minimum of 200 ms, control value 3 gives 410.
    return kClickStep * value + kClickMin;
}

int DoubleClickTimeToControl(int time) {
    if (time <= kClickMin) {
        return 0;
    }
    if (time >= kClickMax) {
        return kClickControlMax;
    }
    // Rounds down to a whole step: with a minimum of 200, 500 ms gives 300 / 70 = 4, which
    // converts back to 480.
    return (time - kClickMin) / kClickStep;
}

void ApplyPointerSettings(const MouseProfile& profile, PointerSettingsBackend& desktop) {
    ApplyAcceleration(profile, desktop);
    ApplySpeed(profile, desktop);
    ApplyWheel(profile, desktop);
    ApplyTrails(profile, desktop);
    ApplyDoubleClick(profile, desktop);
}

}  // namespace vantrel
