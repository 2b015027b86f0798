#pragma once

// The user's macro collection: an 8804-byte image (a count, 100 ButtonSlot records, a checksum),
// byte for byte the file config/macro.zef.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/buttons/ButtonSlot.h"

namespace vantrel {

constexpr int kMaxMacros = 100;

class MacroLibrary {
public:
    static constexpr std::size_t kCountOffset = 0;
    static constexpr std::size_t kRecordsOffset = 2;
    static constexpr std::size_t kChecksumOffset = kRecordsOffset + kMaxMacros * kButtonSlotSize;
    static constexpr std::size_t kSize = kChecksumOffset + 2;
    static_assert(kSize == 8804);

    using Image = std::array<uint8_t, kSize>;

    const Image& Bytes() const { return bytes_; }
    Image& Bytes() { return bytes_; }

    int Count() const;
    void SetCount(int count);
    ButtonSlot Record(int index) const;
    void SetRecord(int index, const ButtonSlot& slot);
    uint16_t StoredChecksum() const;
    void StoreChecksum();
    void Clear() { bytes_.fill(0); }

private:
    Image bytes_{};
};

// Sum of bytes 0..8801 started at 0x3851, modulo 65536.
uint16_t LibraryChecksum(const MacroLibrary::Image& image);

// The image held by a valid file: exactly 8804 bytes, at most 100 macros, checksum matching.
std::optional<MacroLibrary> ParseMacroFile(const std::filesystem::path& path);

}  // namespace vantrel
