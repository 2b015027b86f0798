#pragma once

// The receiver's protocol: the six-byte commands carried in output report 5, their lookup
// tables, and how a profile's fields become command bytes. Pure data and arithmetic.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/buttons/ButtonFunction.h"
#include "core/profile/MouseProfile.h"
#include "core/profile/ProfileCheck.h"

namespace vantrel {

constexpr uint8_t kReceiverReportId = 5;
constexpr uint16_t kReceiverUsagePage = 0xF1F2;
constexpr uint16_t kReceiverUsage = 0xF1F2;
constexpr int kReceiverInputReportLength = 6;   // report id + 5 data bytes
constexpr int kReceiverOutputReportLength = 7;  // report id + 6 command bytes
constexpr std::size_t kCommandSize = 6;
constexpr std::size_t kInputDataSize = 5;

namespace command {
constexpr uint8_t kCpiLevel = 0xB2;         // 178
constexpr uint8_t kRateAndLighting = 0x31;  // 49
constexpr uint8_t kButtonChunk = 0x51;      // 81
constexpr uint8_t kButtonEnd = 0x52;        // 82
constexpr uint8_t kButtonDirect = 0x53;     // 83
}  // namespace command

// Input report kinds other than an acknowledgement's echo.
namespace report {
constexpr uint8_t kBattery = 0x75;         // 117
constexpr uint8_t kActiveCpiLevel = 0x76;  // 118
}  // namespace report

// Battery values with a meaning of their own; others are voltage readings.
constexpr uint8_t kBatteryChargingValue = 0;
constexpr uint8_t kBatteryChargedValue = 255;

constexpr uint8_t kButtonEndMarker = 0x80;
constexpr uint8_t kDirectKeyMarker1 = 0xFF;
constexpr uint8_t kDirectKeyMarker2 = 0xA5;
constexpr uint8_t kMotionWakeupFlag = 0x08;
constexpr std::size_t kChunkSize = 4;

// Button stream: header from the function's ButtonIndex byte, then the translated event keys.
namespace stream {
constexpr std::size_t kButtonIndex = 0;
constexpr std::size_t kEventCount = 1;
constexpr std::size_t kCountCheck = 2;
constexpr std::size_t kPressMask = 3;
constexpr std::size_t kEventKeys = 8;
}  // namespace stream
static_assert(ButtonFunction::kEventKeysOffset - ButtonFunction::kButtonIndexOffset ==
              stream::kEventKeys);

using DeviceCommand = std::array<uint8_t, kCommandSize>;

constexpr std::array<uint8_t, 6> CpiCodeTable = {4, 0, 1, 2, 5, 3};
constexpr std::array<uint8_t, 4> LightingModeCodeTable = {0, 1, 2, 4};
constexpr std::array<uint8_t, 4> BreathingSpeedCodeTable = {0x00, 0x10, 0x20, 0x40};
constexpr std::size_t kBreathingLightCode = 3;  // LightingModeCodeTable entry used while breathing
constexpr std::size_t kKeyPositionCount = 142;
extern const std::array<uint8_t, kKeyPositionCount> KeyPositionTable;
// The ranges an import checks are the tables' own.
static_assert(range::kKeyIndex.Min == 0 && range::kKeyIndex.Count() == kKeyPositionCount);
static_assert(range::kCpiStep.Min == 0 && range::kCpiStep.Count() == CpiCodeTable.size());
static_assert(range::kLightStep.Min == 0 &&
              range::kLightStep.Count() == LightingModeCodeTable.size() &&
              range::kLightStep.Count() == BreathingSpeedCodeTable.size());

// A key index outside the table has no position: 0.
uint8_t KeyPosition(uint8_t keyIndex);
// Table lookups that a damaged record could push past their end yield 0.
uint8_t CpiCode(uint8_t step);

// Command 178 for level j; dpiIndicator <= 0 lights every level in the profile colour.
DeviceCommand BuildCpiLevelCommand(const MouseProfile& profile, int level, int32_t dpiIndicator);
DeviceCommand BuildRateAndLightingCommand(const MouseProfile& profile);
// The commands that upload button j: one command 83, or chunks 81 followed by 82.
std::vector<DeviceCommand> BuildButtonCommands(const MouseProfile& profile, int button);
// The 8 + L stream bytes of a function for button j, events translated to key positions.
std::vector<uint8_t> BuildButtonStream(const ButtonFunction& function, int button);

// Whether a command is followed by the 100 ms settle wait.
bool NeedsSettle(uint8_t commandByte);

// Everything a profile puts on the mouse, in order: the six levels, rate and lighting, the six
// buttons, and last the level in use, so the mouse ends on it.
std::vector<DeviceCommand> BuildProfileSequence(const MouseProfile& profile, int32_t dpiIndicator);
// The same sequence cut where each part stands on its own: a level, rate and lighting, a
// button's upload, the closing level. Each part sets its own slot on the mouse whatever the
// others hold, so between two profiles only the parts that differ need to go.
using ProfileCommandGroups = std::vector<std::vector<DeviceCommand>>;
ProfileCommandGroups BuildProfileGroups(const MouseProfile& profile, int32_t dpiIndicator);
// The groups' commands one after the other, as the whole sequence.
std::vector<DeviceCommand> JoinedCommands(const ProfileCommandGroups& groups);
// The commands that take a mouse holding onMouse to next: the parts that differ, and always the
// closing level, since the mouse's own button may have moved it.
std::vector<DeviceCommand> ChangedCommands(const ProfileCommandGroups& onMouse,
                                           const ProfileCommandGroups& next);
// The level a profile's sequence leaves the mouse on.
int LevelInUse(const MouseProfile& profile);

}  // namespace vantrel
