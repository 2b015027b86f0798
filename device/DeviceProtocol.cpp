/*
 * Translates a profile's stored fields through lookup tables into commands, one builder for each
 * kind of part, and lines the parts up in a fixed order. That order is what lets ChangedCommands
 * compare two profiles position by position, while JoinedCommands flattens the same groups for a
 * whole upload. No state is kept between calls.
 */
#include "device/DeviceProtocol.h"

#include <algorithm>

namespace vantrel {

// With six levels and six buttons this gives 14 groups: levels at 0 to 5, rate and lighting at 6,
// buttons at 7 to 12 and the closing level at 13. ChangedCommands relies on these positions and on
// the closing level being last.
ProfileCommandGroups BuildProfileGroups(const MouseProfile& profile, int32_t dpiIndicator) {
    ProfileCommandGroups groups;
    for (int level = 0; level < kCpiLevelCount; ++level) {
        groups.push_back({BuildCpiLevelCommand(profile, level, dpiIndicator)});
    }
    groups.push_back({BuildRateAndLightingCommand(profile)});
    for (int button = 0; button < kButtonCount; ++button) {
        groups.push_back(BuildButtonCommands(profile, button));
    }
    groups.push_back({BuildCpiLevelCommand(profile, LevelInUse(profile), dpiIndicator)});
    return groups;
}

std::vector<DeviceCommand> JoinedCommands(const ProfileCommandGroups& groups) {
    std::vector<DeviceCommand> sequence;
    for (const auto& group : groups) {
        sequence.insert(sequence.end(), group.begin(), group.end());
    }
    return sequence;
}

std::vector<DeviceCommand> BuildProfileSequence(const MouseProfile& profile, int32_t dpiIndicator) {
    return JoinedCommands(BuildProfileGroups(profile, dpiIndicator));
}

std::vector<DeviceCommand> ChangedCommands(const ProfileCommandGroups& onMouse,
                                           const ProfileCommandGroups& next) {
    std::vector<DeviceCommand> commands;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const bool closing = i + 1 == next.size();
        // The size test comes before onMouse[i], so groups of another length are never indexed and
        // everything is sent. If only button 2 differs, groups 9 and 13 go out.
        if (closing || onMouse.size() != next.size() || onMouse[i] != next[i]) {
            commands.insert(commands.end(), next[i].begin(), next[i].end());
        }
    }
    return commands;
}

int LevelInUse(const MouseProfile& profile) {
    // A record naming no level (damaged but checksummed) ends on the first one rather than
    // reading past the level table.
    return profile.SelectedCpiLevel() < kCpiLevelCount ? profile.SelectedCpiLevel() : 0;
}

// Indexed by key index, so the order of the entries is the mapping: index 1 gives 0x1F. A
// std::array accepts too few initialisers and fills the rest with 0, so a dropped entry would
// shift the later keys without a compile error.
const std::array<uint8_t, kKeyPositionCount> KeyPositionTable = {
    0x00, 0x1F, 0x32, 0x30, 0x21, 0x13, 0x22, 0x23, 0x24, 0x18, 0x25, 0x26, 0x27, 0x34, 0x33, 0x19,
    0x1A, 0x11, 0x14, 0x20, 0x15, 0x17, 0x31, 0x12, 0x2F, 0x16, 0x2E, 0x01, 0x02, 0x03, 0x04, 0x05,
    0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x1B, 0x1C, 0x1D, 0x1E, 0x28,
    0x29, 0x2A, 0x2B, 0x2D, 0x35, 0x36, 0x37, 0x38, 0x3B, 0x3D, 0x4B, 0x4C, 0x4F, 0x59, 0x53, 0x54,
    0x50, 0x51, 0x55, 0x56, 0x6E, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A,
    0x7B, 0x7C, 0x7D, 0x7E, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x6B, 0x5A, 0x63, 0x5D, 0x62,
    0x67, 0x5C, 0x61, 0x66, 0x5B, 0x60, 0x65, 0x5F, 0x64, 0x68, 0x69, 0x6A, 0x6C, 0x96, 0x97, 0x98,
    0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0x3A,
    0x40, 0x2C, 0x39, 0x3C, 0x3E, 0x7F, 0x80, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0x88, 0x89,
};

uint8_t KeyPosition(uint8_t keyIndex) {
    return keyIndex < KeyPositionTable.size() ? KeyPositionTable[keyIndex] : 0;
}

// The codes do not follow the step order: step 0 gives 4 and step 1 gives 0. A step past the table
// therefore yields the same code as step 1.
uint8_t CpiCode(uint8_t step) {
    return step < CpiCodeTable.size() ? CpiCodeTable[step] : 0;
}

DeviceCommand BuildCpiLevelCommand(const MouseProfile& profile, int level, int32_t dpiIndicator) {
    const CpiLevel cpi = profile.Cpi(level);
    const ColourLevels colour = dpiIndicator >= 1 ? cpi.Colour : profile.ProfileColor();
    return {command::kCpiLevel, static_cast<uint8_t>(level), colour.Red, colour.Green, colour.Blue,
            CpiCode(cpi.Step)};
}

DeviceCommand BuildRateAndLightingCommand(const MouseProfile& profile) {
    uint8_t light = 0;
    uint8_t breathing = 0;
    // Breathing needs both a mode and a speed, and then the light level is ignored. With speed 2
    // and motion wake-up on, light is 4 and breathing 0x20, and the third byte becomes 0x08 | 4 =
    // 0x0C. Light level 3 also has code 4, so the breathing byte tells the two apart.
    if (profile.BreathMode() != 0 && profile.BreathSpeed() != 0) {
        light = LightingModeCodeTable[kBreathingLightCode];
        breathing = profile.BreathSpeed() < BreathingSpeedCodeTable.size()
                        ? BreathingSpeedCodeTable[profile.BreathSpeed()]
                        : 0;
    } else if (profile.LightLevel() < LightingModeCodeTable.size()) {
        light = LightingModeCodeTable[profile.LightLevel()];
    }
    const uint8_t wake = profile.MotionWakeup() != 0 ? kMotionWakeupFlag : 0;
    return {command::kRateAndLighting,
            profile.ReportRate(),
            static_cast<uint8_t>(wake | light),
            breathing,
            0,
            0};
}

std::vector<uint8_t> BuildButtonStream(const ButtonFunction& source, int button) {
    // The copy takes the target button and a fresh count check before its bytes are read, so the
    // header fits this upload and the profile's own record stays as it was.
    ButtonFunction function = source;
    function.SetButtonIndex(static_cast<uint8_t>(button));
    function.SetCountCheck(CountCheckFor(function.EventCount()));
    const auto& bytes = function.Bytes();
    const std::size_t count = std::min<std::size_t>(function.EventCount(), kMaxFunctionEvents);
    std::vector<uint8_t> out(bytes.begin() + ButtonFunction::kButtonIndexOffset,
                             bytes.begin() + ButtonFunction::kEventKeysOffset);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(KeyPosition(function.EventKey(static_cast<int>(i))));
    }
    return out;
}

std::vector<DeviceCommand> BuildButtonCommands(const MouseProfile& profile, int button) {
    const ButtonFunction function = profile.Slot(button).Function();
    const auto index = static_cast<uint8_t>(button);
    // A single key takes precedence over recorded events, and a function with neither still sends
    // a direct command with zero arguments.
    if (function.SingleKey() != 0) {
        return {{command::kButtonDirect, index, kDirectKeyMarker1, kDirectKeyMarker2,
                 KeyPosition(function.SingleKey()), 0}};
    }
    if (function.EventCount() == 0) {
        return {{command::kButtonDirect, index, 0, 0, 0, 0}};
    }
    std::vector<uint8_t> stream = BuildButtonStream(function, button);
    // Rounds up to whole chunks so the loop can read four bytes at each offset. Three events make
    // 8 + 3 = 11 bytes, padded to 12: chunks at offsets 0, 4 and 8, then the end command. The
    // offset travels in one byte, so a stream must not exceed 256 bytes.
    stream.resize((stream.size() + kChunkSize - 1) / kChunkSize * kChunkSize, 0);
    std::vector<DeviceCommand> commands;
    for (std::size_t offset = 0; offset < stream.size(); offset += kChunkSize) {
        commands.push_back({command::kButtonChunk, static_cast<uint8_t>(offset), stream[offset],
                            stream[offset + 1], stream[offset + 2], stream[offset + 3]});
    }
    commands.push_back({command::kButtonEnd, kButtonEndMarker, 0, 0, 0, 0});
    return commands;
}

// Chunks are left out, so a button sent as a stream settles once, after its end command.
bool NeedsSettle(uint8_t commandByte) {
    return commandByte == command::kRateAndLighting || commandByte == command::kButtonEnd ||
           commandByte == command::kButtonDirect;
}

}  // namespace vantrel
