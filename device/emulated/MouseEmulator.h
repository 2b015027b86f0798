#pragma once

// The mouse and receiver as the program sees them: takes output reports, keeps what they set,
// reassembles button streams and checks them, and answers with the acknowledging echo. Plain
// C++; EmulatedBackend adds timing and hot-plug.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/DeviceProtocol.h"

namespace vantrel {

struct EmulatedCpiLevel {
    bool Set = false;
    ColourLevels Colour;
    uint8_t Code = 0;
};

struct EmulatedButton {
    enum class Kind { Unset, Direct, Events };
    Kind Type = Kind::Unset;
    // Direct form: the three bytes after the button index (marker, marker, key position).
    std::array<uint8_t, 3> Direct{};
    // Event form: key positions and presses as uploaded.
    std::vector<std::pair<uint8_t, bool>> Events;
};

struct EmulatedMouseState {
    std::array<EmulatedCpiLevel, kCpiLevelCount> Cpi;
    int LastCpiLevel = -1;  // level of the last command 178: the level in use
    uint8_t ReportRate = 0;
    uint8_t WakeAndLight = 0;
    uint8_t Breathing = 0;
    std::array<EmulatedButton, kButtonCount> Buttons;
    int CommandsReceived = 0;
    std::vector<std::string> Errors;  // protocol faults seen, oldest first
};

class MouseEmulator {
public:
    // Takes one output report (report id first). Returns the five data bytes of the
    // acknowledgement, or nothing for a report that is not a command.
    std::optional<std::array<uint8_t, kInputDataSize>> HandleOutputReport(
        std::span<const uint8_t> report);

    const EmulatedMouseState& State() const { return state_; }
    std::string StateJson() const;

private:
    void Apply(const DeviceCommand& c);
    void Chunk(const DeviceCommand& c);
    void EndStream();
    void Fault(std::string message);

    EmulatedMouseState state_;
    std::vector<uint8_t> stream_;
    bool streamBroken_ = false;
};

}  // namespace vantrel
