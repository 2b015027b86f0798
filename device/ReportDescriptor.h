#pragma once

// A small HID report-descriptor parser: what a device offers, per top-level collection, in the
// terms the receiver is recognised by. Lengths count the report-id byte, as the Windows HID
// parser reports them; "value fields" are non-constant variable fields wider than one bit (one-bit
// and array fields are buttons there).

#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace vantrel {

struct TopLevelCollection {
    uint16_t UsagePage = 0;
    uint16_t Usage = 0;
    int InputReportByteLength = 0;   // 0 when the collection has no input report
    int OutputReportByteLength = 0;  // 0 when it has no output report
    std::set<uint8_t> InputValueReportIds;
    std::set<uint8_t> OutputValueReportIds;
};

// Collections in descriptor order; a malformed descriptor yields what was parsed up to the fault.
std::vector<TopLevelCollection> ParseReportDescriptor(std::span<const uint8_t> descriptor);

}  // namespace vantrel
