/*
 * Turns the battery bytes reported by the device into a smoothed reading, and that into a picture
 * and a percentage for display. HandleBatteryValue either starts or ends the charging animation or
 * feeds the average, and DisplayChanged tells the display to ask again. While charging, the timer
 * steps the picture's frames and also notices when charging reports stop coming.
 */
#include "device/BatteryMonitor.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "device/BatteryAlert.h"
#include "device/DeviceProtocol.h"

namespace vantrel {

namespace {

// The position is the picture index: 0 for unknown, then 1 for empty up to 7 for full.
constexpr std::array<const char*, kBatteryPictureCount> kPictureFiles = {
    "BatteryStateNone.bmp", "BatteryState0.bmp", "BatteryState1.bmp", "BatteryState2.bmp",
    "BatteryState3.bmp",    "BatteryState4.bmp", "BatteryState5.bmp", "BatteryState6.bmp",
};

constexpr int kUnknownPicture = 0;
constexpr int kEmptyPicture = 1;
constexpr int kFullPicture = 7;
constexpr int kLevelSteps = 7;
// Without a new charging report for this long the animation stops.
constexpr int kChargingSilenceMs = 2000;
constexpr int kMaxLowLevel = 5;

}  // namespace

std::string BatteryPictureFile(int index) {
    // An index outside the table falls back to the unknown picture.
    return kPictureFiles[index >= 0 && index < kBatteryPictureCount ? index : kUnknownPicture];
}

int BatteryPictureIndex(int reading, int lowMark, int fullMark) {
    if (reading < 0) {
        return kUnknownPicture;
    }
    if (reading <= lowMark) {
        return kEmptyPicture;
    }
    if (reading >= fullMark) {
        return kFullPicture;
    }
    // The returns above leave only readings strictly between the marks, so the divisor is
    // positive.
    const float fraction =
        static_cast<float>(reading - lowMark) / static_cast<float>(fullMark - lowMark);
    // Picks the first seventh that lies above the fraction. With marks 60 and 100, a reading of 80
    // is 0.5; 3/7 is below it and 4/7 above, so picture 4 is chosen.
    for (int k = 1; k < kLevelSteps; ++k) {
        if (static_cast<float>(k) / kLevelSteps > fraction) {
            return k;
        }
    }
    return kFullPicture;
}

int BatteryGaugeThreshold(int batteryLowLevel) {
    const int level = std::min(batteryLowLevel, kMaxLowLevel);
    // Level 1 gives 10 and level 5 gives 30, which higher levels share.
    return (30 * level + 30) / 6;
}

BatteryMonitor::BatteryMonitor(const AppSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
    timerBatteryCharger_.setInterval(kChargerIntervalMs);
    connect(&timerBatteryCharger_, &QTimer::timeout, this, &BatteryMonitor::HandleChargerTick);
}

int BatteryMonitor::PictureIndex() const {
    if (Charging()) {
        return frame_;
    }
    return BatteryPictureIndex(reading_, settings_.BatteryLowMark, settings_.BatteryFullMark);
}

int BatteryMonitor::Percent() const {
    return BatteryPercent(reading_, settings_.BatteryLowMark, settings_.BatteryFullMark);
}

void BatteryMonitor::HandleBatteryValue(uint8_t value) {
    // The charging and charged values are tested before the valid range, so they never enter the
    // average while they carry their special meaning.
    if (value == kBatteryChargingValue) {
        SetChargingAnimation(true);
    } else if (Charging() && value == kBatteryChargedValue) {
        // The animation must stop before Refresh, or PictureIndex would still return a frame. The
        // window is emptied so that readings from before charging don't pull the next average
        // down.
        SetChargingAnimation(false);
        ResetBatteryReading();
        reading_ = settings_.BatteryFullMark;
        Refresh();
    } else if (value >= settings_.BatteryValidMin && value <= settings_.BatteryValidMax) {
        reading_ = Average(value);
        Refresh();
    }
}

int BatteryMonitor::Average(uint8_t value) {
    if (window_.size() == kWindowSize) {
        window_.pop_front();
    }
    window_.push_back(value);
    // The new value is already in the window, so the division is never by zero. The result is
    // rounded down: 80, 81 and 81 give 80.
    const int sum = std::accumulate(window_.begin(), window_.end(), 0);
    return sum / static_cast<int>(window_.size());
}

void BatteryMonitor::ResetBatteryReading() {
    reading_ = -1;
    window_.clear();
}

void BatteryMonitor::SetChargingAnimation(bool on) {
    // Each charging report restarts the silence count, but the frame goes back to the first only
    // when the animation starts or stops, so repeated reports don't make it jump.
    ticks_ = 0;
    if (Charging() != on) {
        frame_ = kChargingFirstFrame;
        on ? timerBatteryCharger_.start() : timerBatteryCharger_.stop();
    }
}

void BatteryMonitor::HandleChargerTick() {
    ++ticks_;
    // With an interval of 500 ms, for example, the limit is 2000 / 500 + 1 = 5 and the sixth tick
    // without a report stops the animation. The reading is then unknown until a new value arrives.
    if (ticks_ > kChargingSilenceMs / timerBatteryCharger_.interval() + 1) {
        timerBatteryCharger_.stop();
        ticks_ = 0;
        ResetBatteryReading();
    } else {
        frame_ = frame_ >= kChargingLastFrame ? kChargingFirstFrame : frame_ + 1;
    }
    Refresh();
}

void BatteryMonitor::Refresh() {
    emit DisplayChanged();
}

}  // namespace vantrel
