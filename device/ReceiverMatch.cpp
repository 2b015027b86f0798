/*
 * Decides whether an enumerated HID device is the receiver and names the check that failed. The id
 * comparison runs first; only then is the report descriptor parsed and its top-level collections
 * tested in turn. The results are ordered by how far a collection got, so a device with several
 * collections reports its closest miss.
 */
#include "device/ReceiverMatch.h"

#include "device/DeviceProtocol.h"
#include "device/ReportDescriptor.h"

namespace vantrel {

namespace {

ReceiverMismatch CheckSignature(const TopLevelCollection& c) {
    if (c.UsagePage != kReceiverUsagePage) {
        return ReceiverMismatch::UsagePage;
    }
    if (c.Usage != kReceiverUsage) {
        return ReceiverMismatch::Usage;
    }
    if (c.InputReportByteLength != kReceiverInputReportLength) {
        return ReceiverMismatch::InputReportLength;
    }
    if (c.OutputReportByteLength != kReceiverOutputReportLength) {
        return ReceiverMismatch::OutputReportLength;
    }
    // The set holds only ids with a value field, so a report of the right length made of padding
    // or one-bit fields still fails here.
    if (!c.InputValueReportIds.contains(kReceiverReportId)) {
        return ReceiverMismatch::NoInputReport5;
    }
    if (!c.OutputValueReportIds.contains(kReceiverReportId)) {
        return ReceiverMismatch::NoOutputReport5;
    }
    return ReceiverMismatch::None;
}

// The collection that gets furthest through the checks decides; a device without collections
// fails on its usage page.
ReceiverMismatch BestSignature(const HidDeviceInfo& device) {
    ReceiverMismatch best = ReceiverMismatch::UsagePage;
    for (const TopLevelCollection& c : ParseReportDescriptor(device.Descriptor)) {
        const ReceiverMismatch m = CheckSignature(c);
        if (m == ReceiverMismatch::None) {
            return m;
        }
        // Relies on the enumerators standing in the order of the checks: with one collection
        // failing on Usage and another on OutputReportLength, the latter is returned whichever
        // comes first. None is the lowest value, hence the early return above.
        best = std::max(best, m);
    }
    return best;
}

}  // namespace

ReceiverMismatch CheckReceiver(const HidDeviceInfo& device, const AppSettings& settings) {
    // The settings are narrowed to 16 bits for the comparison, so the last two tests refuse values
    // that do not fit: 0x11234 would otherwise pass as 0x1234.
    if (device.VendorId != static_cast<uint16_t>(settings.VendorId) ||
        device.ProductId != static_cast<uint16_t>(settings.ProductId) ||
        settings.VendorId != (settings.VendorId & 0xFFFF) ||
        settings.ProductId != (settings.ProductId & 0xFFFF)) {
        return ReceiverMismatch::VendorOrProduct;
    }
    return BestSignature(device);
}

bool MatchesReceiver(const HidDeviceInfo& device, const AppSettings& settings) {
    return CheckReceiver(device, settings) == ReceiverMismatch::None;
}

bool HasReceiverSignature(const HidDeviceInfo& device) {
    return BestSignature(device) == ReceiverMismatch::None;
}

std::string DescribeMismatch(ReceiverMismatch mismatch) {
    switch (mismatch) {
        case ReceiverMismatch::None:
            return "matches the receiver";
        case ReceiverMismatch::VendorOrProduct:
            return "vendor or product id differs from VID/PID";
        case ReceiverMismatch::UsagePage:
            return "usage page is not F1F2";
        case ReceiverMismatch::Usage:
            return "usage is not F1F2";
        case ReceiverMismatch::InputReportLength:
            return "input report length is not 6";
        case ReceiverMismatch::OutputReportLength:
            return "output report length is not 7";
        case ReceiverMismatch::NoInputReport5:
            return "no input value field in report 5";
        case ReceiverMismatch::NoOutputReport5:
            return "no output value field in report 5";
    }
    return "unknown";
}

}  // namespace vantrel
