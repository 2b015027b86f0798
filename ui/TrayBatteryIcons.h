#pragma once

// The tray icon with the mouse's battery drawn over it: a few charge steps and a charging mark,
// drawn in code over whatever icon the skin provides. Each picture is drawn once and kept.

#include <QIcon>
#include <QImage>
#include <array>

namespace vantrel {

inline constexpr int kTrayBatterySteps = 5;  // empty, low, half, most, full

struct TrayBattery {
    static constexpr int kUnknown = -1;
    int Step = kUnknown;  // 0..kTrayBatterySteps - 1
    bool Charging = false;
    friend bool operator==(const TrayBattery&, const TrayBattery&) = default;
};

// The step of a battery share in percent; a negative share is kUnknown.
int TrayBatteryStep(int percent);

class TrayBatteryIcons {
public:
    static constexpr int kSize = 64;

    explicit TrayBatteryIcons(QIcon base);

    // The base icon itself while nothing is known of the battery.
    QIcon Icon(TrayBattery battery);
    // The picture drawn for battery, kSize square.
    QImage Picture(TrayBattery battery);

private:
    QIcon base_;
    std::array<QIcon, 2 * kTrayBatterySteps> icons_;
};

}  // namespace vantrel
