#pragma once

// One button's assignment: a 37-byte editing head (name or modifier flags, repeat settings)
// followed by the ButtonFunction that is sent to the mouse.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "buttons/ButtonFunction.h"

namespace vantrel {

constexpr std::size_t kButtonSlotSize = 88;

class ButtonSlot {
public:
    static constexpr std::size_t kHeadSize = 37;
    static constexpr std::size_t kFunctionOffset = kHeadSize;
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

    friend bool operator==(const ButtonSlot&, const ButtonSlot&) = default;

private:
    Image bytes_;
};

}  // namespace vantrel
