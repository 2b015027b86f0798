#pragma once

// What the mouse and the desktop take in each profile field. A matching checksum only says a
// file arrived whole: whatever bytes it holds would otherwise reach the mouse and the desktop.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/buttons/ButtonFunction.h"
#include "core/profile/CpiStepTable.h"
#include "core/profile/MouseProfile.h"

namespace vantrel {

struct ValueRange {
    int Min = 0;
    int Max = 0;
    constexpr bool Contains(int64_t value) const { return value >= Min && value <= Max; }
    constexpr std::size_t Count() const { return static_cast<std::size_t>(Max - Min + 1); }
};

namespace range {
constexpr ValueRange kSwitch{0, 1};
constexpr ValueRange kCpiLevelIndex{0, kCpiLevelCount - 1};
constexpr ValueRange kBatteryLowLevel{0, 5};  // the battery gauge's six threshold steps
// Brightness and breathing speed: one step per entry of the mouse's code tables.
constexpr ValueRange kLightStep{0, 3};
constexpr ValueRange kColourLevel{0, kMaxColourLevel};
constexpr ValueRange kCpiStep{0, static_cast<int>(CpiStepTable.size()) - 1};
// The desktop's pointer settings, as far as the Advanced page reaches.
constexpr ValueRange kPointerSpeed{1, 20};
constexpr ValueRange kDoubleClickTime{200, 900};  // milliseconds
constexpr ValueRange kWheelScrollLines{1, 10};
constexpr ValueRange kPointerTrailsLength{1, 6};  // the desktop shows one trail more
// What one button slot holds.
constexpr ValueRange kEventCount{0, kMaxFunctionEvents};
constexpr ValueRange kKeyIndex{0, key::kIndexCount - 1};
}  // namespace range

// Polling-rate codes: 125, 250, 500 and 1000 Hz.
constexpr std::array<uint8_t, 4> kReportRateCodes = {1, 2, 4, 8};
constexpr std::array<int, 4> kReportRatesPerSecond = {125, 250, 500, 1000};

// Reports per second of a polling-rate code; 0 for a code the mouse does not take.
constexpr int ReportRatePerSecond(uint8_t code) {
    for (std::size_t i = 0; i < kReportRateCodes.size(); ++i) {
        if (kReportRateCodes[i] == code) {
            return kReportRatesPerSecond[i];
        }
    }
    return 0;
}

// A field holding a value nobody takes, named as in the record ("CpiLevels[2].Step").
struct FieldProblem {
    std::string Field;
    int64_t Value = 0;
    std::string Allowed;  // "200..900", or the values one by one: "1, 2, 4, 8"
    friend bool operator==(const FieldProblem&, const FieldProblem&) = default;
};

// The first field, in record order, that the mouse or the desktop would not take; nothing when
// every field fits. The name and the reserved bytes reach neither and are not checked.
std::optional<FieldProblem> CheckProfile(const MouseProfile& profile);
// The fields of a button's function that reach the mouse: the single key, the event count and
// the keys of the events it counts. Field names are relative to the function.
std::optional<FieldProblem> CheckButtonFunction(const ButtonFunction& function);
// CheckButtonFunction for one of the profile's buttons, named from the record.
std::optional<FieldProblem> CheckButtonSlot(const MouseProfile& profile, int button);
// The first button whose stream the mouse cannot take: more events than a slot holds, or a key
// it has no position for.
std::optional<FieldProblem> CheckButtonSlots(const MouseProfile& profile);

// "DoubleClickTime is -50, allowed 200..900"
std::string DescribeFieldProblem(const FieldProblem& problem);

}  // namespace vantrel
