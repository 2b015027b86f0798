/*
 * Reads and writes the fields of the macro library image at fixed offsets and accepts a file only
 * when its size, count and checksum fit. Changing a record or the count leaves the stored checksum
 * stale until it is computed again.
 */
#include "core/macro/MacroLibrary.h"

#include <algorithm>

#include "core/common/ByteImage.h"
#include "core/common/FileIo.h"

namespace vantrel {

uint16_t LibraryChecksum(const MacroLibrary::Image& image) {
    return SeededByteSum(image, MacroLibrary::kChecksumOffset);
}

int MacroLibrary::Count() const {
    return ReadLe16(bytes_, kCountOffset);
}

void MacroLibrary::SetCount(int count) {
    WriteLe16(bytes_, kCountOffset, static_cast<uint16_t>(count));
}

ButtonSlot MacroLibrary::Record(int index) const {
    ButtonSlot::Image image{};
    // Record 1 starts at 2 + 88 = 90. The index is not checked, so callers must keep it within 0
    // to 99.
    std::copy_n(bytes_.begin() + kRecordsOffset + kButtonSlotSize * index, kButtonSlotSize,
                image.begin());
    return ButtonSlot(image);
}

void MacroLibrary::SetRecord(int index, const ButtonSlot& slot) {
    std::copy(slot.Bytes().begin(), slot.Bytes().end(),
              bytes_.begin() + kRecordsOffset + kButtonSlotSize * index);
}

uint16_t MacroLibrary::StoredChecksum() const {
    return ReadLe16(bytes_, kChecksumOffset);
}

void MacroLibrary::StoreChecksum() {
    WriteLe16(bytes_, kChecksumOffset, LibraryChecksum(bytes_));
}

std::optional<MacroLibrary> ParseMacroFile(const std::filesystem::path& path) {
    // The extra byte lets an overlong file show a wrong size.
    const auto bytes = ReadFileBytes(path, MacroLibrary::kSize + 1);
    if (!bytes || bytes->size() != MacroLibrary::kSize) {
        return std::nullopt;
    }
    MacroLibrary library;
    std::copy(bytes->begin(), bytes->end(), library.Bytes().begin());
    // Bounds the count so that loops up to Count() stay inside the 100 records.
    if (library.Count() > kMaxMacros ||
        library.StoredChecksum() != LibraryChecksum(library.Bytes())) {
        return std::nullopt;
    }
    return library;
}

}  // namespace vantrel
