/*
 * Translates between Windows virtual-key codes and key indexes with one table that is indexed by
 * code. The forward lookup first settles which key a shared code means, by the extended flag, and
 * then reads the row. The reverse lookup answers the keypad digits and the keypad Enter directly
 * and scans the rows for the rest. The name of a key index comes from running both in turn, so the
 * flag that the reverse lookup gives has to be the one that the forward lookup expects.
 */
#include "core/macro/KeyNameTable.h"

namespace vantrel {

namespace {

// Navigation keys that, without the extended flag, come from the keypad with Num Lock off.
struct KeypadAlias {
    // The code that arrives when the extended flag is off; with the flag on, this same code means
    // the separate navigation key and is left alone.
    int Navigation;
    // The code of the keypad key in the same place, whose row in KeyNameTable supplies the name
    // and index.
    int Keypad;
};
// Codes on the left never occur on the right, so one replacement is final. Clear (12) needs its
// entry most: its own row has index 0, and only as 101 does it become "NPAD 5" with index 98.
constexpr std::array<KeypadAlias, 11> kKeypadAliases = {{
    {12, 101},  // clear: keypad 5
    {33, 105},  // page up: keypad 9
    {34, 99},   // page down: keypad 3
    {35, 97},   // end: keypad 1
    {36, 103},  // home: keypad 7
    {37, 100},  // left: keypad 4
    {38, 104},  // up: keypad 8
    {39, 102},  // right: keypad 6
    {40, 98},   // down: keypad 2
    {45, 96},   // insert: keypad 0
    {46, 110},  // delete: keypad decimal point
}};

// Both Enter keys send this code, and the extended flag alone tells them apart.
constexpr int kVkReturn = 13;
// No row of KeyNameTable carries this index, because row 13 already belongs to the main Enter with
// index 50. Both lookup directions therefore treat it as a special case, and a change here must
// suit both.
constexpr KeyIndex kKeypadEnter = 108;
constexpr std::string_view kKeypadEnterName = "NPAD Enter";
// Indexes 58 to 67 are exactly the ten keys Insert, Delete, the four arrows, Home, End, PageUp and
// PageDown. LookupKeyIndex relies on their being consecutive.
constexpr KeyIndex kFirstExtendedNavigation = 58;  // Insert
constexpr KeyIndex kLastExtendedNavigation = 67;   // PageDown
// Indexes 93 to 102 run in the same order as virtual keys 96 to 105, which lets a fixed distance
// replace the table scan.
constexpr KeyIndex kFirstKeypadDigit = 93;
constexpr KeyIndex kLastKeypadDigit = 102;
// Must agree with the table rows: index 102 plus 3 is 105, the row of "NPAD 9".
constexpr int kKeypadDigitToVirtualKey = 3;  // key index 93 is virtual key 96
// Exclusive bound. The highest index in the table is 134, so 135 to 141 pass this limit but still
// find no row.
constexpr int kKeyIndexLimit = 142;

}  // namespace

// Rows without a key index are named after the Windows constant, or by their code.
const std::array<KeyNameRow, kVirtualKeyCount> KeyNameTable = {{
    {"0x00", 0},             // 0
    {"VK_LBUTTON", 0},       // 1
    {"VK_RBUTTON", 0},       // 2
    {"VK_CANCEL", 0},        // 3
    {"VK_MBUTTON", 0},       // 4
    {"VK_XBUTTON1", 0},      // 5
    {"VK_XBUTTON2", 0},      // 6
    {"0x07", 0},             // 7
    {"Backspace", 41},       // 8
    {"TAB", 42},             // 9
    {"0x0A", 0},             // 10
    {"0x0B", 0},             // 11
    {"VK_CLEAR", 0},         // 12
    {"Enter", 50},           // 13
    {"0x0E", 0},             // 14
    {"0x0F", 0},             // 15
    {"VK_SHIFT", 0},         // 16
    {"VK_CONTROL", 0},       // 17
    {"VK_MENU", 0},          // 18
    {"Pause", 83},           // 19
    {"CapsLock", 46},        // 20
    {"VK_KANA", 0},          // 21
    {"0x16", 0},             // 22
    {"VK_JUNJA", 0},         // 23
    {"VK_FINAL", 0},         // 24
    {"VK_KANJI", 0},         // 25
    {"0x1A", 0},             // 26
    {"Esc", 68},             // 27
    {"VK_CONVERT", 0},       // 28
    {"VK_NONCONVERT", 0},    // 29
    {"VK_ACCEPT", 0},        // 30
    {"VK_MODECHANGE", 0},    // 31
    {"Spacebar", 57},        // 32
    {"PageUp", 66},          // 33
    {"PageDown", 67},        // 34
    {"End", 65},             // 35
    {"Home", 64},            // 36
    {"Left", 60},            // 37
    {"Up", 62},              // 38
    {"Right", 61},           // 39
    {"Down", 63},            // 40
    {"VK_SELECT", 0},        // 41
    {"VK_PRINT", 0},         // 42
    {"VK_EXECUTE", 0},       // 43
    {"PrintScreen", 81},     // 44
    {"Insert", 58},          // 45
    {"Delete", 59},          // 46
    {"VK_HELP", 0},          // 47
    {"0", 37},               // 48
    {"1", 28},               // 49
    {"2", 29},               // 50
    {"3", 30},               // 51
    {"4", 31},               // 52
    {"5", 32},               // 53
    {"6", 33},               // 54
    {"7", 34},               // 55
    {"8", 35},               // 56
    {"9", 36},               // 57
    {"0x3A", 0},             // 58
    {"0x3B", 0},             // 59
    {"0x3C", 0},             // 60
    {"0x3D", 0},             // 61
    {"0x3E", 0},             // 62
    {"0x3F", 0},             // 63
    {"0x40", 0},             // 64
    {"A", 1},                // 65
    {"B", 2},                // 66
    {"C", 3},                // 67
    {"D", 4},                // 68
    {"E", 5},                // 69
    {"F", 6},                // 70
    {"G", 7},                // 71
    {"H", 8},                // 72
    {"I", 9},                // 73
    {"J", 10},               // 74
    {"K", 11},               // 75
    {"L", 12},               // 76
    {"M", 13},               // 77
    {"N", 14},               // 78
    {"O", 15},               // 79
    {"P", 16},               // 80
    {"Q", 17},               // 81
    {"R", 18},               // 82
    {"S", 19},               // 83
    {"T", 20},               // 84
    {"U", 21},               // 85
    {"V", 22},               // 86
    {"W", 23},               // 87
    {"X", 24},               // 88
    {"Y", 25},               // 89
    {"Z", 26},               // 90
    {"L-WIN", 133},          // 91
    {"R-WIN", 134},          // 92
    {"Menu", 84},            // 93
    {"0x5E", 0},             // 94
    {"VK_SLEEP", 0},         // 95
    {"NPAD 0", 93},          // 96
    {"NPAD 1", 94},          // 97
    {"NPAD 2", 95},          // 98
    {"NPAD 3", 96},          // 99
    {"NPAD 4", 97},          // 100
    {"NPAD 5", 98},          // 101
    {"NPAD 6", 99},          // 102
    {"NPAD 7", 100},         // 103
    {"NPAD 8", 101},         // 104
    {"NPAD 9", 102},         // 105
    {"NPAD *", 104},         // 106
    {"NPAD +", 107},         // 107
    {"VK_SEPARATOR", 0},     // 108
    {"NPAD -", 106},         // 109
    {"NPAD .", 105},         // 110
    {"NPAD /", 103},         // 111
    {"F1", 69},              // 112
    {"F2", 70},              // 113
    {"F3", 71},              // 114
    {"F4", 72},              // 115
    {"F5", 73},              // 116
    {"F6", 74},              // 117
    {"F7", 75},              // 118
    {"F8", 76},              // 119
    {"F9", 77},              // 120
    {"F10", 78},             // 121
    {"F11", 79},             // 122
    {"F12", 80},             // 123
    {"F13", 0},              // 124
    {"F14", 0},              // 125
    {"F15", 0},              // 126
    {"F16", 0},              // 127
    {"F17", 0},              // 128
    {"F18", 0},              // 129
    {"F19", 0},              // 130
    {"F20", 0},              // 131
    {"F21", 0},              // 132
    {"F22", 0},              // 133
    {"F23", 0},              // 134
    {"F24", 0},              // 135
    {"0x88", 0},             // 136
    {"0x89", 0},             // 137
    {"0x8A", 0},             // 138
    {"0x8B", 0},             // 139
    {"0x8C", 0},             // 140
    {"0x8D", 0},             // 141
    {"0x8E", 0},             // 142
    {"0x8F", 0},             // 143
    {"NumLock", 92},         // 144
    {"ScrollLock", 82},      // 145
    {"0x92", 0},             // 146
    {"0x93", 0},             // 147
    {"0x94", 0},             // 148
    {"0x95", 0},             // 149
    {"0x96", 0},             // 150
    {"0x97", 0},             // 151
    {"0x98", 0},             // 152
    {"0x99", 0},             // 153
    {"0x9A", 0},             // 154
    {"0x9B", 0},             // 155
    {"0x9C", 0},             // 156
    {"0x9D", 0},             // 157
    {"0x9E", 0},             // 158
    {"0x9F", 0},             // 159
    {"L-SHIFT", 129},        // 160
    {"R-SHIFT", 130},        // 161
    {"L-CTRL", 127},         // 162
    {"R-CTRL", 128},         // 163
    {"L-ALT", 131},          // 164
    {"R-ALT", 132},          // 165
    {"WWW Back", 109},       // 166
    {"WWW Forward", 110},    // 167
    {"WWW Refresh", 112},    // 168
    {"WWW Stop", 111},       // 169
    {"WWW Search", 113},     // 170
    {"WWW Favorites", 114},  // 171
    {"WWW Home", 115},       // 172
    {"Mute", 117},           // 173
    {"Volume-", 118},        // 174
    {"Volume+", 119},        // 175
    {"Next Track", 123},     // 176
    {"Prev Track", 122},     // 177
    {"Stop", 121},           // 178
    {"Play/Pause", 120},     // 179
    {"E-Mail", 116},         // 180
    {"MediaSelect", 124},    // 181
    {"MyComputer", 125},     // 182
    {"Calculator", 126},     // 183
    {"0xB8", 0},             // 184
    {"0xB9", 0},             // 185
    {";:", 47},              // 186
    {"=+", 39},              // 187
    {",<", 52},              // 188
    {"-_", 38},              // 189
    {".>", 53},              // 190
    {"/?", 54},              // 191
    {"`~", 27},              // 192
    {"0xC1", 0},             // 193
    {"0xC2", 0},             // 194
    {"0xC3", 0},             // 195
    {"0xC4", 0},             // 196
    {"0xC5", 0},             // 197
    {"0xC6", 0},             // 198
    {"0xC7", 0},             // 199
    {"0xC8", 0},             // 200
    {"0xC9", 0},             // 201
    {"0xCA", 0},             // 202
    {"0xCB", 0},             // 203
    {"0xCC", 0},             // 204
    {"0xCD", 0},             // 205
    {"0xCE", 0},             // 206
    {"0xCF", 0},             // 207
    {"0xD0", 0},             // 208
    {"0xD1", 0},             // 209
    {"0xD2", 0},             // 210
    {"0xD3", 0},             // 211
    {"0xD4", 0},             // 212
    {"0xD5", 0},             // 213
    {"0xD6", 0},             // 214
    {"0xD7", 0},             // 215
    {"0xD8", 0},             // 216
    {"0xD9", 0},             // 217
    {"0xDA", 0},             // 218
    {"[{", 43},              // 219
    {"\\|", 45},             // 220
    {"]}", 44},              // 221
    {"'\"", 48},             // 222
    {"0xDF", 0},             // 223
    {"0xE0", 0},             // 224
    {"0xE1", 0},             // 225
    {"VK_OEM_102", 0},       // 226
    {"0xE3", 0},             // 227
    {"0xE4", 0},             // 228
    {"VK_PROCESSKEY", 0},    // 229
    {"0xE6", 0},             // 230
    {"VK_PACKET", 0},        // 231
    {"0xE8", 0},             // 232
    {"0xE9", 0},             // 233
    {"0xEA", 0},             // 234
    {"0xEB", 0},             // 235
    {"0xEC", 0},             // 236
    {"0xED", 0},             // 237
    {"0xEE", 0},             // 238
    {"0xEF", 0},             // 239
    {"0xF0", 0},             // 240
    {"0xF1", 0},             // 241
    {"0xF2", 0},             // 242
    {"0xF3", 0},             // 243
    {"0xF4", 0},             // 244
    {"0xF5", 0},             // 245
    {"VK_ATTN", 0},          // 246
    {"VK_CRSEL", 0},         // 247
    {"VK_EXSEL", 0},         // 248
    {"VK_EREOF", 0},         // 249
    {"VK_PLAY", 0},          // 250
    {"VK_ZOOM", 0},          // 251
    {"0xFC", 0},             // 252
    {"VK_PA1", 0},           // 253
    {"VK_OEM_CLEAR", 0},     // 254
    {"0xFF", 0},             // 255
}};

// The pair of code and flag decides the key. Code 33 with the flag reads row 33 and gives
// "PageUp", 66; without it the code becomes 105 and gives "NPAD 9", 102. Code 13 with the flag
// gives "NPAD Enter", 108, and without it "Enter", 50.
KeyLookup LookupVirtualKey(int virtualKey, bool extended) {
    // Has to come before the table access, as the code is used directly as an array index. A code
    // outside 0 to 255 gives an empty name and index 0.
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) {
        return {};
    }
    // Answered before the table is read, since row 13 can describe just the main Enter.
    if (extended && virtualKey == kVkReturn) {
        return {kKeypadEnterName, kKeypadEnter};
    }
    // Codes that have no alias pass through unchanged, so for a letter such as 65 the flag makes
    // no difference.
    if (!extended) {
        for (const KeypadAlias& alias : kKeypadAliases) {
            if (alias.Navigation == virtualKey) {
                // Overwrites the local copy of the parameter, so that the table read below serves
                // both cases. The new code lies between 96 and 110 and needs no second range
                // check.
                virtualKey = alias.Keypad;
                break;
            }
        }
    }
    // A row with index 0 still yields its name. Code 12 with the extended flag gives "VK_CLEAR"
    // and 0, so a caller has to test the index, not the name, to learn whether the key can be
    // assigned.
    const KeyNameRow& row = KeyNameTable[virtualKey];
    // The name is a view of a string literal and stays valid for the whole run of the program.
    return {row.Name, row.Index};
}

// Inverts LookupVirtualKey: the code and flag returned here lead back to the same key index. The
// flag is true for 58 to 67 and for the keypad Enter, and false for the other keys.
std::optional<VirtualKey> LookupKeyIndex(int keyIndex) {
    // Zero must be refused here because many rows hold index 0; the scan would otherwise stop at
    // row 0 and report code 0 as the key.
    if (keyIndex <= 0 || keyIndex >= kKeyIndexLimit) {
        return std::nullopt;
    }
    // Without the flag, Insert (58) would come back as plain code 45, which LookupVirtualKey turns
    // into 96, the keypad 0.
    const bool extended =
        keyIndex >= kFirstExtendedNavigation && keyIndex <= kLastExtendedNavigation;
    // Digits are returned without the flag, as their codes are their own and shared with no
    // navigation key. Index 93 gives 96.
    if (keyIndex >= kFirstKeypadDigit && keyIndex <= kLastKeypadDigit) {
        return VirtualKey{keyIndex + kKeypadDigitToVirtualKey, false};
    }
    // The scan below could not find this key, since 108 is in no row.
    if (keyIndex == kKeypadEnter) {
        return VirtualKey{kVkReturn, true};
    }
    // Each nonzero index occurs in one row at most, so the first match is the only one.
    for (int code = 0; code < kVirtualKeyCount; ++code) {
        if (KeyNameTable[code].Index == keyIndex) {
            return VirtualKey{code, extended};
        }
    }
    // Reached for indexes inside the limit that no row uses, such as 40 or 135.
    return std::nullopt;
}

// Goes from index to virtual key and back to a row. Index 108 becomes code 13 with the flag and
// then "NPAD Enter"; index 0 has no virtual key and gives an empty name.
std::string_view KeyIndexName(int keyIndex) {
    const auto key = LookupKeyIndex(keyIndex);
    // The flag must be handed on: index 66 gives code 33 with the flag, and dropping it would show
    // "NPAD 9" instead of "PageUp".
    return key ? LookupVirtualKey(key->Code, key->Extended).Name : std::string_view{};
}

}  // namespace vantrel
