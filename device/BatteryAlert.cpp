/*
 * Turns a raw battery reading into a percentage and decides when a falling percentage deserves a
 * warning. Update keeps one flag per level, set when its warning is given and cleared by a
 * sufficient rise or by charging.
 */
#include "device/BatteryAlert.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kPercent = 100;

}  // namespace

int BatteryPercent(int reading, int lowMark, int fullMark) {
    if (reading < 0) {
        return -1;
    }
    // At least 1, so equal or reversed marks cannot divide by zero. With marks 60 and 100, a
    // reading of 90 gives 30 * 100 / 40 = 75.
    const int span = std::max(fullMark - lowMark, 1);
    const int clamped = std::clamp(reading, lowMark, std::max(lowMark, fullMark));
    return std::clamp((clamped - lowMark) * kPercent / span, 0, kPercent);
}

BatteryWarning BatteryAlert::Update(int percent, bool charging) {
    if (lowPercent_ <= 0) {
        return BatteryWarning::None;
    }
    if (charging) {
        lowWarned_ = criticalWarned_ = false;
        return BatteryWarning::None;
    }
    if (percent < 0) {
        return BatteryWarning::None;
    }
    if (percent >= lowPercent_ + kRearmMargin) {
        lowWarned_ = false;
    }
    if (percent >= kCriticalPercent + kRearmMargin) {
        criticalWarned_ = false;
    }
    // Checked before the low level, and it sets both flags: a drop from 30 straight to 3 gives
    // Critical alone, with no Low after it.
    if (percent < kCriticalPercent && !criticalWarned_) {
        criticalWarned_ = lowWarned_ = true;
        return BatteryWarning::Critical;
    }
    if (percent < lowPercent_ && !lowWarned_) {
        lowWarned_ = true;
        return BatteryWarning::Low;
    }
    return BatteryWarning::None;
}

}  // namespace vantrel
