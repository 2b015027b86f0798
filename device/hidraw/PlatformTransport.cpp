/*
 * Builds the hidraw backend, on the real system calls, as the platform's HidBackend.
 */
#include "device/PlatformTransport.h"

#include "device/hidraw/HidrawBackend.h"

namespace vantrel {

std::unique_ptr<HidBackend> MakePlatformBackend() {
    return std::make_unique<HidrawBackend>();
}

}  // namespace vantrel
