#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// What enumeration tells of one HID device.
struct HidDeviceInfo {
    std::string Path;
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    std::vector<uint8_t> Descriptor;
    std::string Name;  // product string where the platform gives one
};

}  // namespace vantrel
