/*
 * Builds the factory profile records and puts them into the bank. DefaultProfile starts from a
 * zeroed record, lays the shared tail over it, then sets the colour, slots and name and stores the
 * checksum. BuildDefaultProfiles replaces one or all bank records with such results while the busy
 * flag is set.
 */
#include "core/profile/DefaultProfiles.h"

#include <algorithm>
#include <string>

#include "core/buttons/ButtonFunctionTable.h"

namespace vantrel {

const std::array<uint8_t, MouseProfile::kTailSize> DefaultTailImage = {
    0x04, 0x02, 0x00, 0x02, 0x01, 0x02, 0x02, 0x00, 0x00, 0x09, 0x01, 0x09, 0x00, 0x00, 0x00,
    0x01, 0x09, 0x04, 0x00, 0x01, 0x01, 0x09, 0x09, 0x00, 0x02, 0x01, 0x00, 0x09, 0x00, 0x03,
    0x01, 0x00, 0x00, 0x09, 0x04, 0x01, 0x00, 0x09, 0x09, 0x05, 0x0a, 0x00, 0x00, 0x00, 0x00,
    0x26, 0x02, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00,
};

const std::array<ColourLevels, kProfileCount> DefaultProfileColours = {{
    {9, 9, 0},
    {0, 9, 0},
    {0, 9, 9},
    {9, 0, 9},
    {9, 0, 0},
}};

const std::array<int, kButtonCount> DefaultButtonRows = {
    row::kClick,    row::kRightClick, row::kMiddleButton,
    row::kBackward, row::kForward,    row::kCpiCycle,
};

MouseProfile DefaultProfile(int profile) {
    MouseProfile record;
    auto& bytes = record.Bytes();
    std::copy(DefaultTailImage.begin(), DefaultTailImage.end(),
              bytes.begin() + MouseProfile::kTailOffset);
    // Must follow the tail copy, which would otherwise overwrite the colour. An index outside the
    // table throws here.
    record.SetProfileColor(DefaultProfileColours.at(profile));
    for (int button = 0; button < kButtonCount; ++button) {
        // A copy of the catalogue entry, so stamping the button index leaves the shared table
        // unchanged.
        ButtonFunction function = ButtonFunctionTable()[DefaultButtonRows[button]].Function;
        function.SetButtonIndex(static_cast<uint8_t>(button));
        ButtonSlot slot;  // the editing head stays zero
        slot.SetFunction(function);
        record.SetSlot(button, slot);
    }
    const std::string name = "Default" + std::to_string(profile + 1);
    record.SetName(std::u16string(name.begin(), name.end()));
    // Comes last because the sum covers everything written above.
    record.StoreChecksum();
    return record;
}

void BuildDefaultProfiles(ProfileBank& bank, int index) {
    if (index >= kProfileCount) {
        return;
    }
    ProfileBusy busy(bank.Busy);
    for (int profile = 0; profile < kProfileCount; ++profile) {
        // A negative index matches every profile; 2 rebuilds only the third.
        if (index < 0 || index == profile) {
            bank.Profiles[profile] = DefaultProfile(profile);
        }
    }
}

}  // namespace vantrel
