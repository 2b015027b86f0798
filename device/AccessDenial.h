#pragma once

// Why this user may not open a receiver's node, in words for the command line and the window
// alike, so both give the same reason and the same fix.

#include <string>

#include "device/HidDeviceInfo.h"

namespace vantrel {

// The reason and its fix, in the selected language; it reads on after "cannot be opened: ".
std::string DescribeAccessDenial(const HidDeviceInfo& device);

}  // namespace vantrel
