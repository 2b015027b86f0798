#pragma once

// One button's assignment: a 37-byte editing head (name or modifier flags, repeat settings)
// followed by the ButtonFunction that is sent to the mouse.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/buttons/ButtonFunction.h"

namespace vantrel {

constexpr std::size_t kButtonSlotSize = 88;

// Modifier boxes of a key combination, in the order of ModifierFlags.
enum class Modifier { Ctrl = 0, Shift = 1, Alt = 2, Win = 3 };
constexpr int kModifierCount = 4;

class ButtonSlot {
public:
    // The head: a name, or for a key combination the "None" box and the four modifier boxes
    // laid over the start of the name; then the repeat settings.
    static constexpr std::size_t kNameOffset = 0;
    static constexpr std::size_t kNameBytes = 32;
    static constexpr std::size_t kNameMaxUnits = 15;  // unit 15 is the terminator
    static constexpr std::size_t kNoModifierOffset = 0;
    static constexpr std::size_t kModifierFlagsOffset = 1;
    static constexpr std::size_t kRepeatCountOffset = 32;
    static constexpr std::size_t kDelayOnOffset = 33;
    static constexpr std::size_t kRepeatTimesOffset = 34;
    static constexpr std::size_t kRepeatUntilPressedOffset = 35;
    static constexpr std::size_t kRepeatUntilReleasedOffset = 36;
    static constexpr std::size_t kHeadSize = 37;
    static constexpr std::size_t kFunctionOffset = kHeadSize;
    static_assert(kNameOffset + kNameBytes == kRepeatCountOffset);
    static_assert(kModifierFlagsOffset + kModifierCount <= kNameBytes);
    static_assert(kRepeatUntilReleasedOffset + 1 == kHeadSize);
    static_assert(kFunctionOffset + kButtonFunctionSize == kButtonSlotSize);

    using Image = std::array<uint8_t, kButtonSlotSize>;

    ButtonSlot() : bytes_{} {}
    explicit ButtonSlot(const Image& bytes) : bytes_(bytes) {}

    const Image& Bytes() const { return bytes_; }
    Image& Bytes() { return bytes_; }

    ButtonFunction Function() const {
        ButtonFunction::Image image{};
        std::copy_n(bytes_.begin() + kFunctionOffset, kButtonFunctionSize, image.begin());
        return ButtonFunction(image);
    }
    void SetFunction(const ButtonFunction& function) {
        std::copy(function.Bytes().begin(), function.Bytes().end(),
                  bytes_.begin() + kFunctionOffset);
    }

    // The name up to its first zero unit, at most 16 units (a name filling its field without
    // a terminator reads as all 16).
    std::u16string SlotName() const;
    // Clears the 32 name bytes, then stores the first 15 units of name.
    void SetSlotName(const std::u16string& name);
    // Zeroes the name's last unit, so a name of 16 units reads as its first 15.
    void TerminateName() {
        bytes_[kNameOffset + kNameBytes - 2] = bytes_[kNameOffset + kNameBytes - 1] = 0;
    }

    bool NoModifier() const { return bytes_[kNoModifierOffset] != 0; }
    void SetNoModifier(bool on) { bytes_[kNoModifierOffset] = on ? 1 : 0; }
    bool ModifierFlag(Modifier m) const {
        return bytes_[kModifierFlagsOffset + static_cast<int>(m)] != 0;
    }
    void SetModifierFlag(Modifier m, bool on) {
        bytes_[kModifierFlagsOffset + static_cast<int>(m)] = on ? 1 : 0;
    }
    uint8_t RepeatCount() const { return bytes_[kRepeatCountOffset]; }
    void SetRepeatCount(uint8_t count) { bytes_[kRepeatCountOffset] = count; }
    bool DelayOn() const { return bytes_[kDelayOnOffset] != 0; }
    void SetDelayOn(bool on) { bytes_[kDelayOnOffset] = on ? 1 : 0; }
    bool RepeatTimes() const { return bytes_[kRepeatTimesOffset] != 0; }
    bool RepeatUntilPressed() const { return bytes_[kRepeatUntilPressedOffset] != 0; }
    bool RepeatUntilReleased() const { return bytes_[kRepeatUntilReleasedOffset] != 0; }
    void SetRepeatTimes(bool on) { bytes_[kRepeatTimesOffset] = on ? 1 : 0; }
    void SetRepeatUntilPressed(bool on) { bytes_[kRepeatUntilPressedOffset] = on ? 1 : 0; }
    void SetRepeatUntilReleased(bool on) { bytes_[kRepeatUntilReleasedOffset] = on ? 1 : 0; }

    friend bool operator==(const ButtonSlot&, const ButtonSlot&) = default;

private:
    Image bytes_;
};

}  // namespace vantrel
