#pragma once

// The receiver of the platform the program was built for. The build picks the library that
// implements this (hidraw on Linux); callers name only this header and the
// vantrel_platform_transport target, so another platform brings its own library.

#include <memory>

#include "device/HidBackend.h"

namespace vantrel {

std::unique_ptr<HidBackend> MakePlatformBackend();

}  // namespace vantrel
