// A HID report descriptor as discovery reads it from every device, then the receiver test on it
// with the configured ids.

#include <cstdint>

#include "core/settings/AppSettings.h"
#include "device/ReceiverMatch.h"
#include "device/ReportDescriptor.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    volatile std::size_t sink = ParseReportDescriptor({data, size}).size();
    const AppSettings settings;
    HidDeviceInfo device;
    device.Path = "fuzz";
    device.VendorId = static_cast<uint16_t>(settings.VendorId);
    device.ProductId = static_cast<uint16_t>(settings.ProductId);
    device.Descriptor.assign(data, data + size);
    const ReceiverMismatch mismatch = CheckReceiver(device, settings);
    sink = sink + DescribeMismatch(mismatch).size();
    sink = sink + MatchesReceiver(device, settings) + HasReceiverSignature(device);
    return 0;
}
