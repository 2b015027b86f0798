/*
 * Reads and writes the event part of the 51-byte record, where event i has its key at byte 11 + i
 * and its press bit in bytes 6 to 10: event 10 is byte 21 and bit 2 of byte 7.
 */
#include "core/buttons/ButtonFunction.h"

namespace vantrel {

namespace {
constexpr uint8_t kCategoryKindMask = 0x0F;
}

FunctionCategory ButtonFunction::Kind() const {
    return static_cast<FunctionCategory>(Category() & kCategoryKindMask);
}

bool ButtonFunction::IsPress(int event) const {
    const uint8_t maskByte = bytes_.at(kPressMaskOffset + event / 8);
    return (maskByte >> (event % 8)) & 1;
}

uint64_t ButtonFunction::PressMask() const {
    uint64_t mask = 0;
    for (std::size_t i = 0; i < kPressMaskSize; ++i) {
        mask |= static_cast<uint64_t>(bytes_[kPressMaskOffset + i]) << (8 * i);
    }
    return mask;
}

// EventCount and CountCheck are left alone, so the caller sets both.
void ButtonFunction::SetEvent(int event, KeyIndex key, bool press) {
    bytes_.at(kEventKeysOffset + event) = key;
    uint8_t& maskByte = bytes_.at(kPressMaskOffset + event / 8);
    const auto bit = static_cast<uint8_t>(1u << (event % 8));
    maskByte = press ? static_cast<uint8_t>(maskByte | bit) : static_cast<uint8_t>(maskByte & ~bit);
}

}  // namespace vantrel
