#pragma once

// When to warn that the mouse's battery runs low: once as it falls below the threshold, once more
// as it falls below the critical level, and again only after it has risen well above the
// threshold or has been charging. Readings jitter around a threshold; this keeps one warning per
// real fall.

namespace vantrel {

// The share of the battery's range a reading stands for, as the battery gauge prints it; -1
// while the reading is unknown.
int BatteryPercent(int reading, int lowMark, int fullMark);

enum class BatteryWarning { None, Low, Critical };

class BatteryAlert {
public:
    static constexpr int kCriticalPercent = 5;
    // How far above a level the battery must rise before a fall below it warns again.
    static constexpr int kRearmMargin = 5;

    // lowPercent 0 turns the warnings off.
    explicit BatteryAlert(int lowPercent) : lowPercent_(lowPercent) {}

    // The warning due for a new reading (percent -1: unknown, which changes nothing).
    BatteryWarning Update(int percent, bool charging);

private:
    int lowPercent_;
    bool lowWarned_ = false;
    bool criticalWarned_ = false;
};

}  // namespace vantrel
