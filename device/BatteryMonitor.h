#pragma once

// The mouse's battery as the receiver reports it: a moving mean of the last 16 readings, the
// charging animation, and the choice of one of eight battery pictures.

#include <QTimer>
#include <deque>
#include <string>

#include "core/settings/AppSettings.h"

namespace vantrel {

// The receiver has not reported the battery yet.
inline constexpr int kNoBatteryReading = -1;

constexpr int kBatteryPictureCount = 8;
constexpr int kChargingFirstFrame = 1;
constexpr int kChargingLastFrame = 7;

// "BatteryStateNone.bmp" for 0, "BatteryState0.bmp" .. "BatteryState6.bmp" for 1..7; an index
// outside 0..7 falls back to 0.
std::string BatteryPictureFile(int index);

// Picture index of a reading (-1 unknown) between the marks, without charging.
int BatteryPictureIndex(int reading, int lowMark, int fullMark);

// The low-battery threshold of the gauge in percent for the profile's BatteryLowLevel step.
int BatteryGaugeThreshold(int batteryLowLevel);

class BatteryMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr int kWindowSize = 16;
    static constexpr int kChargerIntervalMs = 750;

    explicit BatteryMonitor(const AppSettings& settings, QObject* parent = nullptr);

    void HandleBatteryValue(uint8_t value);
    void ResetBatteryReading();
    void SetChargingAnimation(bool on);

    int Reading() const { return reading_; }
    // The share of the battery's range the reading stands for, as the gauge prints it;
    // kNoBatteryReading while it is unknown.
    int Percent() const;
    bool Charging() const { return timerBatteryCharger_.isActive(); }
    int Frame() const { return frame_; }
    int PictureIndex() const;
    QTimer& TimerBatteryCharger() { return timerBatteryCharger_; }

signals:
    // The battery picture may have changed: the battery controls are to be drawn again.
    void DisplayChanged();

private:
    int Average(uint8_t value);
    void HandleChargerTick();
    void Refresh();

    const AppSettings& settings_;
    int reading_ = kNoBatteryReading;
    std::deque<uint16_t> window_;
    QTimer timerBatteryCharger_;
    int frame_ = kChargingFirstFrame;  // the picture the animation shows next
    int ticks_ = 0;
};

}  // namespace vantrel
