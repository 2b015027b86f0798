/*
 * Converts a slot's name between UTF-16 text and little-endian byte pairs: unit 3 is bytes 6 and
 * 7.
 */
#include "core/buttons/ButtonSlot.h"

#include "core/common/ByteImage.h"

namespace vantrel {

std::u16string ButtonSlot::SlotName() const {
    std::u16string name;
    for (std::size_t unit = 0; unit < kNameBytes / 2; ++unit) {
        const auto c = static_cast<char16_t>(ReadLe16(bytes_, kNameOffset + 2 * unit));
        if (c == 0) {
            break;
        }
        name.push_back(c);
    }
    return name;
}

void ButtonSlot::SetSlotName(const std::u16string& name) {
    // Removes the tail of a longer old name and keeps unit 15 zero. The modifier flags share these
    // bytes and are cleared too.
    std::fill_n(bytes_.begin() + kNameOffset, kNameBytes, 0);
    const std::size_t units = std::min(name.size(), kNameMaxUnits);
    for (std::size_t unit = 0; unit < units; ++unit) {
        WriteLe16(bytes_, kNameOffset + 2 * unit, static_cast<uint16_t>(name[unit]));
    }
}

}  // namespace vantrel
