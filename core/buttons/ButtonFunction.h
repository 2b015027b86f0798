#pragma once

// The 51-byte record that says what a mouse button produces: one code, or up to 40 key presses
// and releases. The same bytes live in profiles, in the macro library and on the wire.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/buttons/KeyIndex.h"

namespace vantrel {

constexpr std::size_t kButtonFunctionSize = 51;
constexpr int kMaxFunctionEvents = 40;

// Check byte = EventCount XOR this constant; the receiver rejects a stream whose check differs.
constexpr uint8_t kCountCheckXor = 0x5A;

constexpr uint8_t CountCheckFor(uint8_t eventCount) {
    return static_cast<uint8_t>(eventCount ^ kCountCheckXor);
}

// Only the low four bits of Category carry the kind.
enum class FunctionCategory : uint8_t {
    MouseButton = 0,
    KeyCombination = 2,
    RepeatedKey = 3,
    Multimedia = 4,
    EditShortcut = 5,
    WindowsCommand = 6,
    Macro = 7,
    CpiFunction = 8,
    RepeatedClick = 9,
};

class ButtonFunction {
public:
    static constexpr std::size_t kCategoryOffset = 0;
    static constexpr std::size_t kLabelStringOffset = 1;
    static constexpr std::size_t kSingleKeyOffset = 2;
    static constexpr std::size_t kButtonIndexOffset = 3;
    static constexpr std::size_t kEventCountOffset = 4;
    static constexpr std::size_t kCountCheckOffset = 5;
    static constexpr std::size_t kPressMaskOffset = 6;
    static constexpr std::size_t kPressMaskSize = 5;
    static constexpr std::size_t kEventKeysOffset = 11;
    static_assert(kPressMaskOffset + kPressMaskSize == kEventKeysOffset);
    static_assert(kEventKeysOffset + kMaxFunctionEvents == kButtonFunctionSize);
    static_assert(kPressMaskSize * 8 == kMaxFunctionEvents);

    using Image = std::array<uint8_t, kButtonFunctionSize>;

    ButtonFunction() : bytes_{} {}
    explicit ButtonFunction(const Image& bytes) : bytes_(bytes) {}

    const Image& Bytes() const { return bytes_; }
    Image& Bytes() { return bytes_; }

    uint8_t Category() const { return bytes_[kCategoryOffset]; }
    FunctionCategory Kind() const;
    uint8_t LabelString() const { return bytes_[kLabelStringOffset]; }
    KeyIndex SingleKey() const { return bytes_[kSingleKeyOffset]; }
    uint8_t ButtonIndex() const { return bytes_[kButtonIndexOffset]; }
    uint8_t EventCount() const { return bytes_[kEventCountOffset]; }
    uint8_t CountCheck() const { return bytes_[kCountCheckOffset]; }
    // Bit i of the 40-bit mask, least significant bit of the first mask byte first.
    bool IsPress(int event) const;
    KeyIndex EventKey(int event) const { return bytes_.at(kEventKeysOffset + event); }
    uint64_t PressMask() const;

    void SetCategory(uint8_t category) { bytes_[kCategoryOffset] = category; }
    void SetLabelString(uint8_t label) { bytes_[kLabelStringOffset] = label; }
    void SetSingleKey(KeyIndex key) { bytes_[kSingleKeyOffset] = key; }
    void SetButtonIndex(uint8_t index) { bytes_[kButtonIndexOffset] = index; }
    void SetEventCount(uint8_t count) { bytes_[kEventCountOffset] = count; }
    void SetCountCheck(uint8_t check) { bytes_[kCountCheckOffset] = check; }
    void SetEvent(int event, KeyIndex key, bool press);

    friend bool operator==(const ButtonFunction&, const ButtonFunction&) = default;

private:
    Image bytes_;
};

}  // namespace vantrel
