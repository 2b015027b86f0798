#pragma once

// Whether a HID device is the receiver: the configured ids, then the report signature, tested in
// this order and failing at the first mismatch.

#include <string>

#include "core/settings/AppSettings.h"
#include "device/HidDeviceInfo.h"

namespace vantrel {

enum class ReceiverMismatch {
    None,
    VendorOrProduct,
    UsagePage,
    Usage,
    InputReportLength,
    OutputReportLength,
    NoInputReport5,
    NoOutputReport5,
};

// The first mismatch of the best-fitting top-level collection; None when the device is the
// receiver.
ReceiverMismatch CheckReceiver(const HidDeviceInfo& device, const AppSettings& settings);
bool MatchesReceiver(const HidDeviceInfo& device, const AppSettings& settings);
// Whether everything but the vendor and product ids fits: a receiver with other ids.
bool HasReceiverSignature(const HidDeviceInfo& device);
std::string DescribeMismatch(ReceiverMismatch mismatch);

}  // namespace vantrel
