#pragma once

// One profile: a packed 1673-byte little-endian record, identical in memory and in a profile
// file. Fields are read and written through the named offsets below.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/buttons/ButtonSlot.h"

namespace vantrel {

constexpr std::size_t kProfileSize = 1673;
constexpr int kButtonCount = 6;
constexpr int kCpiLevelCount = 6;

// A colour as three levels 0..9, the way the mouse takes it.
struct ColourLevels {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const ColourLevels&, const ColourLevels&) = default;
};

constexpr int kMaxColourLevel = 9;
constexpr int kMaxChannel = 255;

// Level 0..9 to an 8-bit channel, rounded: 0, 28, 57, ... 227, 255.
constexpr int LevelToChannel(int level) {
    return (level * kMaxChannel + kMaxColourLevel / 2) / kMaxColourLevel;
}
// 8-bit channel back to a level, truncated (227 gives 8, not 9).
constexpr int ChannelToLevel(int channel) {
    return static_cast<int>(channel * static_cast<double>(kMaxColourLevel) / kMaxChannel);
}

struct CpiLevel {
    bool Enabled = false;
    ColourLevels Colour;
    uint8_t Step = 0;  // index into CpiStepTable
    friend bool operator==(const CpiLevel&, const CpiLevel&) = default;
};

class MouseProfile {
public:
    static constexpr std::size_t kNameOffset = 0;
    static constexpr std::size_t kNameBytes = 42;
    static constexpr std::size_t kNameMaxUnits = 20;  // unit 20 is always the terminator
    static constexpr std::size_t kReservedOffset = 42;
    static constexpr std::size_t kReservedSize = 1042;
    static constexpr std::size_t kButtonSlotsOffset = 1084;
    static constexpr std::size_t kReportRateOffset = 1612;
    static constexpr std::size_t kSelectedCpiLevelOffset = 1613;
    static constexpr std::size_t kMotionWakeupOffset = 1614;
    static constexpr std::size_t kBatteryLowLevelOffset = 1615;
    static constexpr std::size_t kBreathModeOffset = 1616;
    static constexpr std::size_t kBreathSpeedOffset = 1617;
    static constexpr std::size_t kLightLevelOffset = 1618;
    static constexpr std::size_t kProfileColorOffset = 1619;
    static constexpr std::size_t kCpiLevelsOffset = 1622;
    static constexpr std::size_t kCpiLevelSize = 5;
    static constexpr std::size_t kCpiEnabledByte = 0;
    static constexpr std::size_t kCpiColourByte = 1;
    static constexpr std::size_t kCpiStepByte = 4;
    static constexpr std::size_t kPointerSpeedOffset = 1652;
    static constexpr std::size_t kEnhancePointerPrecisionOffset = 1656;
    static constexpr std::size_t kDoubleClickTimeOffset = 1657;
    static constexpr std::size_t kWheelScrollLinesOffset = 1661;
    static constexpr std::size_t kWheelOnePageOffset = 1665;
    static constexpr std::size_t kPointerTrailsLengthOffset = 1666;
    static constexpr std::size_t kPointerTrailsOnOffset = 1670;
    static constexpr std::size_t kChecksumOffset = 1671;
    // The tail from the report rate up to the checksum, as the defaults fill it.
    static constexpr std::size_t kTailOffset = kReportRateOffset;
    static constexpr std::size_t kTailSize = kChecksumOffset - kTailOffset;

    static_assert(kNameOffset + kNameBytes == kReservedOffset);
    static_assert(kReservedOffset + kReservedSize == kButtonSlotsOffset);
    static_assert(kButtonSlotsOffset + kButtonCount * kButtonSlotSize == kReportRateOffset);
    static_assert(kCpiLevelsOffset + kCpiLevelCount * kCpiLevelSize == kPointerSpeedOffset);
    static_assert(kPointerTrailsOnOffset + 1 == kChecksumOffset);
    static_assert(kChecksumOffset + 2 == kProfileSize);
    static_assert(kTailSize == 59);

    using Image = std::array<uint8_t, kProfileSize>;

    MouseProfile() : bytes_{} {}
    explicit MouseProfile(const Image& bytes) : bytes_(bytes) {}

    const Image& Bytes() const { return bytes_; }
    Image& Bytes() { return bytes_; }

    std::u16string Name() const;
    // Keeps the first 20 code units; the rest of the name field is cleared.
    void SetName(const std::u16string& name);

    ButtonSlot Slot(int button) const;
    void SetSlot(int button, const ButtonSlot& slot);

    uint8_t ReportRate() const { return bytes_[kReportRateOffset]; }
    uint8_t SelectedCpiLevel() const { return bytes_[kSelectedCpiLevelOffset]; }
    uint8_t MotionWakeup() const { return bytes_[kMotionWakeupOffset]; }
    uint8_t BatteryLowLevel() const { return bytes_[kBatteryLowLevelOffset]; }
    uint8_t BreathMode() const { return bytes_[kBreathModeOffset]; }
    uint8_t BreathSpeed() const { return bytes_[kBreathSpeedOffset]; }
    uint8_t LightLevel() const { return bytes_[kLightLevelOffset]; }
    ColourLevels ProfileColor() const;
    CpiLevel Cpi(int level) const;
    int32_t PointerSpeed() const;
    uint8_t EnhancePointerPrecision() const { return bytes_[kEnhancePointerPrecisionOffset]; }
    int32_t DoubleClickTime() const;
    int32_t WheelScrollLines() const;
    uint8_t WheelOnePage() const { return bytes_[kWheelOnePageOffset]; }
    int32_t PointerTrailsLength() const;
    uint8_t PointerTrailsOn() const { return bytes_[kPointerTrailsOnOffset]; }
    uint16_t StoredChecksum() const;

    void SetReportRate(uint8_t code) { bytes_[kReportRateOffset] = code; }
    void SetSelectedCpiLevel(uint8_t level) { bytes_[kSelectedCpiLevelOffset] = level; }
    void SetMotionWakeup(uint8_t on) { bytes_[kMotionWakeupOffset] = on; }
    void SetBatteryLowLevel(uint8_t step) { bytes_[kBatteryLowLevelOffset] = step; }
    void SetBreathMode(uint8_t mode) { bytes_[kBreathModeOffset] = mode; }
    void SetBreathSpeed(uint8_t step) { bytes_[kBreathSpeedOffset] = step; }
    void SetLightLevel(uint8_t step) { bytes_[kLightLevelOffset] = step; }
    void SetProfileColor(const ColourLevels& colour);
    void SetCpi(int level, const CpiLevel& cpi);
    void SetPointerSpeed(int32_t speed);
    void SetEnhancePointerPrecision(uint8_t on) { bytes_[kEnhancePointerPrecisionOffset] = on; }
    void SetDoubleClickTime(int32_t milliseconds);
    void SetWheelScrollLines(int32_t lines);
    void SetWheelOnePage(uint8_t on) { bytes_[kWheelOnePageOffset] = on; }
    void SetPointerTrailsLength(int32_t length);
    void SetPointerTrailsOn(uint8_t on) { bytes_[kPointerTrailsOnOffset] = on; }

    // Recomputes the checksum and stores it, as every write to a file does.
    void StoreChecksum();
    bool HasValidChecksum() const;

    friend bool operator==(const MouseProfile&, const MouseProfile&) = default;

private:
    ColourLevels ColourAt(std::size_t offset) const;
    void SetColourAt(std::size_t offset, const ColourLevels& colour);

    Image bytes_;
};

// Whether a button other than `button` has the left click: one button must always keep it.
bool OtherButtonHasClick(const MouseProfile& profile, int button);

// Sum of bytes 0..1670 started at 0x3851, modulo 65536.
uint16_t ProfileChecksum(const MouseProfile::Image& record);

}  // namespace vantrel
