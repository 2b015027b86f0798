#pragma once

// Windows virtual-key codes to key names and key indexes, and back. Key indexes are what button
// functions and macros store; the names are what the macro window shows.

#include <array>
#include <optional>
#include <string_view>

#include "core/buttons/KeyIndex.h"

namespace vantrel {

constexpr int kVirtualKeyCount = 256;

struct KeyNameRow {
    std::string_view Name;
    KeyIndex Index = 0;  // 0: the key cannot be recorded or assigned
};

extern const std::array<KeyNameRow, kVirtualKeyCount> KeyNameTable;

struct KeyLookup {
    std::string_view Name;
    KeyIndex Index = 0;
};

struct VirtualKey {
    int Code = 0;
    bool Extended = false;
    friend bool operator==(const VirtualKey&, const VirtualKey&) = default;
};

// Name and key index of a virtual key; without the extended flag the navigation keys are the
// numeric keypad's (Num Lock off), with it Enter is the keypad's Enter.
KeyLookup LookupVirtualKey(int virtualKey, bool extended);
// The virtual key a key index was recorded from; none for 0, the mouse buttons and unknown keys.
std::optional<VirtualKey> LookupKeyIndex(int keyIndex);
// The name a stored key index shows: empty when it has none.
std::string_view KeyIndexName(int keyIndex);

}  // namespace vantrel
