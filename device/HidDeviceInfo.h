#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// Which udev rule gives the node's access right, as far as enumeration can tell.
enum class NodeAccessRule {
    None,        // no rule matched: it is missing, or came after the device
    ActiveSeat,  // tagged "uaccess": only the user of the active local seat session gets it
};

// What enumeration tells of one HID device.
struct HidDeviceInfo {
    std::string Path;
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    std::vector<uint8_t> Descriptor;
    std::string Name;  // product string where the platform gives one
    NodeAccessRule AccessRule = NodeAccessRule::None;
};

}  // namespace vantrel
