/*
 * Gives typed access to the packed profile record by reading and writing its bytes at fixed
 * offsets. Multi-byte values go through the little-endian helpers, and slots, colours and CPI
 * levels are copied in and out, so changing a returned value does not change the record. Setters
 * neither check ranges nor refresh the checksum. StoreChecksum must therefore run after the last
 * change, or HasValidChecksum will compare against an outdated sum.
 */
#include "core/profile/MouseProfile.h"

#include <algorithm>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/ByteImage.h"

namespace vantrel {

uint16_t ProfileChecksum(const MouseProfile::Image& record) {
    // The sum stops before the checksum's own two bytes, so storing the result does not change
    // what the next calculation gives.
    return SeededByteSum(record, MouseProfile::kChecksumOffset);
}

bool OtherButtonHasClick(const MouseProfile& profile, int button) {
    for (int j = 0; j < kButtonCount; ++j) {
        // The given button is skipped, so a caller can ask before taking the click away from it.
        if (j != button && IsClickFunction(profile.Slot(j).Function())) {
            return true;
        }
    }
    return false;
}

std::u16string MouseProfile::Name() const {
    std::u16string name;
    // Stops at the first zero unit, or after 20 units if the field holds no terminator.
    for (std::size_t unit = 0; unit < kNameMaxUnits; ++unit) {
        const auto c = static_cast<char16_t>(ReadLe16(bytes_, kNameOffset + 2 * unit));
        if (c == 0) {
            break;
        }
        name.push_back(c);
    }
    return name;
}

void MouseProfile::SetName(const std::u16string& name) {
    // Clearing the whole field first removes the rest of a longer old name and keeps the
    // terminator in place after 20 units.
    std::fill_n(bytes_.begin() + kNameOffset, kNameBytes, 0);
    const std::size_t units = std::min(name.size(), kNameMaxUnits);
    for (std::size_t unit = 0; unit < units; ++unit) {
        WriteLe16(bytes_, kNameOffset + 2 * unit, static_cast<uint16_t>(name[unit]));
    }
}

ButtonSlot MouseProfile::Slot(int button) const {
    ButtonSlot::Image image{};
    // The layout asserts make a slot 88 bytes, so button 2 starts at 1084 + 176 = 1260. The button
    // must be 0..5, as this arithmetic has no range check.
    const auto first = bytes_.begin() + kButtonSlotsOffset + kButtonSlotSize * button;
    std::copy_n(first, kButtonSlotSize, image.begin());
    return ButtonSlot(image);
}

void MouseProfile::SetSlot(int button, const ButtonSlot& slot) {
    std::copy(slot.Bytes().begin(), slot.Bytes().end(),
              bytes_.begin() + kButtonSlotsOffset + kButtonSlotSize * button);
}

ColourLevels MouseProfile::ColourAt(std::size_t offset) const {
    return {bytes_.at(offset), bytes_.at(offset + 1), bytes_.at(offset + 2)};
}

void MouseProfile::SetColourAt(std::size_t offset, const ColourLevels& colour) {
    bytes_.at(offset) = colour.Red;
    bytes_.at(offset + 1) = colour.Green;
    bytes_.at(offset + 2) = colour.Blue;
}

ColourLevels MouseProfile::ProfileColor() const {
    return ColourAt(kProfileColorOffset);
}

void MouseProfile::SetProfileColor(const ColourLevels& colour) {
    SetColourAt(kProfileColorOffset, colour);
}

CpiLevel MouseProfile::Cpi(int level) const {
    // Level 3 starts at 1622 + 15 = 1637: enabled at 1637, colour at 1638..1640, step at 1641. Any
    // non-zero enabled byte reads as true.
    const std::size_t at = kCpiLevelsOffset + kCpiLevelSize * level;
    return {bytes_.at(at + kCpiEnabledByte) != 0, ColourAt(at + kCpiColourByte),
            bytes_.at(at + kCpiStepByte)};
}

void MouseProfile::SetCpi(int level, const CpiLevel& cpi) {
    const std::size_t at = kCpiLevelsOffset + kCpiLevelSize * level;
    // Writes exactly 1 or 0, so reading a level and setting it again turns another non-zero byte
    // into 1.
    bytes_.at(at + kCpiEnabledByte) = cpi.Enabled ? 1 : 0;
    SetColourAt(at + kCpiColourByte, cpi.Colour);
    bytes_.at(at + kCpiStepByte) = cpi.Step;
}

int32_t MouseProfile::PointerSpeed() const {
    return ReadLe32(bytes_, kPointerSpeedOffset);
}
int32_t MouseProfile::DoubleClickTime() const {
    return ReadLe32(bytes_, kDoubleClickTimeOffset);
}
int32_t MouseProfile::WheelScrollLines() const {
    return ReadLe32(bytes_, kWheelScrollLinesOffset);
}
int32_t MouseProfile::PointerTrailsLength() const {
    return ReadLe32(bytes_, kPointerTrailsLengthOffset);
}
uint16_t MouseProfile::StoredChecksum() const {
    return ReadLe16(bytes_, kChecksumOffset);
}

void MouseProfile::SetPointerSpeed(int32_t speed) {
    WriteLe32(bytes_, kPointerSpeedOffset, speed);
}
void MouseProfile::SetDoubleClickTime(int32_t milliseconds) {
    WriteLe32(bytes_, kDoubleClickTimeOffset, milliseconds);
}
void MouseProfile::SetWheelScrollLines(int32_t lines) {
    WriteLe32(bytes_, kWheelScrollLinesOffset, lines);
}
void MouseProfile::SetPointerTrailsLength(int32_t length) {
    WriteLe32(bytes_, kPointerTrailsLengthOffset, length);
}

void MouseProfile::StoreChecksum() {
    WriteLe16(bytes_, kChecksumOffset, ProfileChecksum(bytes_));
}

bool MouseProfile::HasValidChecksum() const {
    return StoredChecksum() == ProfileChecksum(bytes_);
}

}  // namespace vantrel
