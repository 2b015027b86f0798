/*
 * Turns X11 key input into the Windows virtual key and extended flag that the key name lookup
 * takes. There are two separate ways in: by keysym, which follows the symbol the user's layout
 * produces, and by keycode, which follows the key's place on a US keyboard. Each tries tables of
 * consecutive values first and then a list of single ones, and gives no value for a key found in
 * neither.
 */
#include "core/macro/NativeKeyMap.h"

#include <array>

namespace vantrel {

namespace {

// Several keysyms may lead to one virtual key, as Tab and ISO_Left_Tab do, but each keysym needs
// just one row, since the search stops at the first match.
struct KeysymRow {
    // Compared for equality with the whole keysym, including the high part of the XF86 values.
    uint32_t Keysym;
    // For letters and digits this is the character itself, because Windows uses the ASCII codes of
    // 0 to 9 and A to Z as virtual keys.
    int VirtualKey;
    // Matters to LookupVirtualKey for Enter and for the navigation codes, where it separates the
    // main block from the keypad. For other keys the flag does not change the name or index found
    // there.
    bool Extended;
};

// Windows virtual keys used below.
constexpr int kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D, kVkPause = 0x13,
              kVkCapital = 0x14, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22,
              kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27,
              kVkDown = 0x28, kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkDelete = 0x2E,
              kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A,
              kVkAdd = 0x6B, kVkSeparator = 0x6C, kVkSubtract = 0x6D, kVkDecimal = 0x6E,
              kVkDivide = 0x6F, kVkF1 = 0x70, kVkNumLock = 0x90, kVkScroll = 0x91, kVkLShift = 0xA0,
              kVkRShift = 0xA1, kVkLControl = 0xA2, kVkRControl = 0xA3, kVkLMenu = 0xA4,
              kVkRMenu = 0xA5, kVkBrowserBack = 0xA6, kVkBrowserForward = 0xA7,
              kVkBrowserRefresh = 0xA8, kVkBrowserStop = 0xA9, kVkBrowserSearch = 0xAA,
              kVkBrowserFavorites = 0xAB, kVkBrowserHome = 0xAC, kVkVolumeMute = 0xAD,
              kVkVolumeDown = 0xAE, kVkVolumeUp = 0xAF, kVkMediaNext = 0xB0, kVkMediaPrev = 0xB1,
              kVkMediaStop = 0xB2, kVkMediaPlayPause = 0xB3, kVkLaunchMail = 0xB4,
              kVkLaunchMediaSelect = 0xB5, kVkLaunchApp1 = 0xB6, kVkLaunchApp2 = 0xB7,
              kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
              kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC,
              kVkOem6 = 0xDD, kVkOem7 = 0xDE;

// Ranges: keysym first..last to virtual key first.. in order.
struct KeysymRange {
    // Subtracted from the keysym to get its position within the range.
    uint32_t First;
    // Inclusive, so the range holds Last - First + 1 keys.
    uint32_t Last;
    // The key for First; later ones are found by adding the position, so the virtual keys must be
    // consecutive as well.
    int VirtualKey;
};

// Small and capital letters share their targets: 0x63 (c) and 0x43 (C) are both at position 2 and
// give 'A' + 2, the C key. The last range has 24 keys, and 0xFFD5 at position 23 gives 0x70 + 23 =
// 0x87, which is F24.
constexpr std::array<KeysymRange, 5> kRanges = {{
    {0x0061, 0x007A, 'A'},         // a..z
    {0x0041, 0x005A, 'A'},         // A..Z
    {0x0030, 0x0039, '0'},         // 0..9
    {0xFFB0, 0xFFB9, kVkNumpad0},  // KP_0..KP_9
    {0xFFBE, 0xFFD5, kVkF1},       // F1..F24
}};

// Keys by keysym. Arrow block and keypad arrows differ by the extended flag (Num Lock off),
// as do main Enter and keypad Enter. Shifted symbols of the US layout map to their key.
constexpr KeysymRow kRows[] = {
    {0xFF08, kVkBack, false},                  // BackSpace
    {0xFF09, kVkTab, false},                   // Tab
    {0xFE20, kVkTab, false},                   // ISO_Left_Tab (Shift+Tab)
    {0xFF0D, kVkReturn, false},                // Return
    {0xFF8D, kVkReturn, true},                 // KP_Enter
    {0xFF13, kVkPause, false},                 // Pause
    {0xFFE5, kVkCapital, false},               // Caps_Lock
    {0xFF1B, kVkEscape, false},                // Escape
    {0x0020, kVkSpace, false},                 // space
    {0xFF55, kVkPrior, true},                  // Prior
    {0xFF56, kVkNext, true},                   // Next
    {0xFF57, kVkEnd, true},                    // End
    {0xFF50, kVkHome, true},                   // Home
    {0xFF51, kVkLeft, true},                   // Left
    {0xFF52, kVkUp, true},                     // Up
    {0xFF53, kVkRight, true},                  // Right
    {0xFF54, kVkDown, true},                   // Down
    {0xFF63, kVkInsert, true},                 // Insert
    {0xFFFF, kVkDelete, true},                 // Delete
    {0xFF9A, kVkPrior, false},                 // KP_Prior
    {0xFF9B, kVkNext, false},                  // KP_Next
    {0xFF9C, kVkEnd, false},                   // KP_End
    {0xFF95, kVkHome, false},                  // KP_Home
    {0xFF96, kVkLeft, false},                  // KP_Left
    {0xFF97, kVkUp, false},                    // KP_Up
    {0xFF98, kVkRight, false},                 // KP_Right
    {0xFF99, kVkDown, false},                  // KP_Down
    {0xFF9E, kVkInsert, false},                // KP_Insert
    {0xFF9F, kVkDelete, false},                // KP_Delete
    {0xFF9D, kVkClear, false},                 // KP_Begin (keypad 5, Num Lock off)
    {0xFF61, kVkSnapshot, true},               // Print
    {0xFF15, kVkSnapshot, true},               // Sys_Req (Alt+Print)
    {0xFFEB, kVkLWin, true},                   // Super_L
    {0xFFEC, kVkRWin, true},                   // Super_R
    {0xFFE7, kVkLWin, true},                   // Meta_L
    {0xFFE8, kVkRWin, true},                   // Meta_R
    {0xFF67, kVkApps, true},                   // Menu
    {0xFFAA, kVkMultiply, false},              // KP_Multiply
    {0xFFAB, kVkAdd, false},                   // KP_Add
    {0xFFAC, kVkSeparator, false},             // KP_Separator
    {0xFFAD, kVkSubtract, false},              // KP_Subtract
    {0xFFAE, kVkDecimal, false},               // KP_Decimal
    {0xFFAF, kVkDivide, true},                 // KP_Divide
    {0xFF7F, kVkNumLock, true},                // Num_Lock
    {0xFF14, kVkScroll, false},                // Scroll_Lock
    {0xFFE1, kVkLShift, false},                // Shift_L
    {0xFFE2, kVkRShift, false},                // Shift_R
    {0xFFE3, kVkLControl, false},              // Control_L
    {0xFFE4, kVkRControl, true},               // Control_R
    {0xFFE9, kVkLMenu, false},                 // Alt_L
    {0xFFEA, kVkRMenu, true},                  // Alt_R
    {0xFE03, kVkRMenu, true},                  // ISO_Level3_Shift (AltGr)
    {0x1008FF26, kVkBrowserBack, true},        // XF86Back
    {0x1008FF27, kVkBrowserForward, true},     // XF86Forward
    {0x1008FF29, kVkBrowserRefresh, true},     // XF86Refresh
    {0x1008FF28, kVkBrowserStop, true},        // XF86Stop
    {0x1008FF1B, kVkBrowserSearch, true},      // XF86Search
    {0x1008FF30, kVkBrowserFavorites, true},   // XF86Favorites
    {0x1008FF18, kVkBrowserHome, true},        // XF86HomePage
    {0x1008FF12, kVkVolumeMute, true},         // XF86AudioMute
    {0x1008FF11, kVkVolumeDown, true},         // XF86AudioLowerVolume
    {0x1008FF13, kVkVolumeUp, true},           // XF86AudioRaiseVolume
    {0x1008FF17, kVkMediaNext, true},          // XF86AudioNext
    {0x1008FF16, kVkMediaPrev, true},          // XF86AudioPrev
    {0x1008FF15, kVkMediaStop, true},          // XF86AudioStop
    {0x1008FF14, kVkMediaPlayPause, true},     // XF86AudioPlay
    {0x1008FF31, kVkMediaPlayPause, true},     // XF86AudioPause
    {0x1008FF19, kVkLaunchMail, true},         // XF86Mail
    {0x1008FF32, kVkLaunchMediaSelect, true},  // XF86AudioMedia
    {0x1008FF33, kVkLaunchApp1, true},         // XF86MyComputer
    {0x1008FF5D, kVkLaunchApp1, true},         // XF86Explorer
    {0x1008FF1D, kVkLaunchApp2, true},         // XF86Calculator
    {0x003B, kVkOem1, false},                  // semicolon
    {0x003A, kVkOem1, false},                  // colon
    {0x003D, kVkOemPlus, false},               // equal
    {0x002B, kVkOemPlus, false},               // plus
    {0x002C, kVkOemComma, false},              // comma
    {0x003C, kVkOemComma, false},              // less
    {0x002D, kVkOemMinus, false},              // minus
    {0x005F, kVkOemMinus, false},              // underscore
    {0x002E, kVkOemPeriod, false},             // period
    {0x003E, kVkOemPeriod, false},             // greater
    {0x002F, kVkOem2, false},                  // slash
    {0x003F, kVkOem2, false},                  // question
    {0x0060, kVkOem3, false},                  // grave
    {0x007E, kVkOem3, false},                  // asciitilde
    {0x005B, kVkOem4, false},                  // bracketleft
    {0x007B, kVkOem4, false},                  // braceleft
    {0x005C, kVkOem5, false},                  // backslash
    {0x007C, kVkOem5, false},                  // bar
    {0x005D, kVkOem6, false},                  // bracketright
    {0x007D, kVkOem6, false},                  // braceright
    {0x0027, kVkOem7, false},                  // apostrophe
    {0x0022, kVkOem7, false},                  // quotedbl
    {0x0021, '1', false},                      // exclam
    {0x0040, '2', false},                      // at
    {0x0023, '3', false},                      // numbersign
    {0x0024, '4', false},                      // dollar
    {0x0025, '5', false},                      // percent
    {0x005E, '6', false},                      // asciicircum
    {0x0026, '7', false},                      // ampersand
    {0x002A, '8', false},                      // asterisk
    {0x0028, '9', false},                      // parenleft
    {0x0029, '0', false},                      // parenright
};

}  // namespace

// The keysym already reflects Num Lock. Keypad 7 arrives as KP_7, which gives virtual key 103, or
// as KP_Home, which gives 36 without the flag; LookupVirtualKey turns both into "NPAD 7". The
// separate Home key gives 36 with the flag and stays "Home".
std::optional<VirtualKey> MapX11Keysym(uint32_t keysym) {
    for (const KeysymRange& range : kRanges) {
        if (keysym >= range.First && keysym <= range.Last) {
            // The range check above keeps the unsigned subtraction from wrapping. F5 is 0xFFC2 -
            // 0xFFBE = 4, so the result is 0x70 + 4 = 0x74. The flag can be false for every range,
            // as none of them holds a navigation key or Enter.
            return VirtualKey{range.VirtualKey + static_cast<int>(keysym - range.First), false};
        }
    }
    // No row repeats a keysym that a range covers, so the order of the two searches does not
    // change the result. A new row inside a range would never be reached.
    for (const KeysymRow& row : kRows) {
        if (row.Keysym == keysym) {
            // A shifted symbol gives its key without any trace of Shift: 0x21 (!) returns '1',
            // just like 0x31.
            return VirtualKey{row.VirtualKey, row.Extended};
        }
    }
    // Symbols outside the US layout end here, for example 0x00E9, the small e with acute accent.
    return std::nullopt;
}

namespace {

// X adds this to the Linux input code of a key.
constexpr uint32_t kX11KeyCodeOffset = 8;

// Linux input codes (in order, each row one code more than the last) and the US-layout key at
// that place. A zero virtual key marks a code without a key of ours.
struct CodeRun {
    // The input code of the first entry, counted after the X offset of 8 has been taken off.
    uint32_t FirstCode;
    // The position in the array is the distance from FirstCode, so a place without a key must be
    // filled to keep the later ones aligned. Entries left out at the end get code 0 and count as
    // empty too.
    std::array<VirtualKey, 16> Keys;
};

// The flag is false unless given, so each extended key in the tables below has to say true itself.
constexpr VirtualKey K(int code, bool extended = false) {
    return {code, extended};
}

// The seven runs of 16 join without a gap and cover codes 1 to 112. Adding or removing an entry
// shifts every later key in its run by one code. Keypad digits are listed with their digit codes,
// because a keycode says nothing about Num Lock.
constexpr std::array<CodeRun, 7> kCodeRuns = {{
    {1,
     {K(kVkEscape), K('1'), K('2'), K('3'), K('4'), K('5'), K('6'), K('7'), K('8'), K('9'), K('0'),
      K(kVkOemMinus), K(kVkOemPlus), K(kVkBack), K(kVkTab), K('Q')}},
    {17,
     {K('W'), K('E'), K('R'), K('T'), K('Y'), K('U'), K('I'), K('O'), K('P'), K(kVkOem4),
      K(kVkOem6), K(kVkReturn), K(kVkLControl), K('A'), K('S'), K('D')}},
    {33,
     {K('F'), K('G'), K('H'), K('J'), K('K'), K('L'), K(kVkOem1), K(kVkOem7), K(kVkOem3),
      K(kVkLShift), K(kVkOem5), K('Z'), K('X'), K('C'), K('V'), K('B')}},
    {49,
     {K('N'), K('M'), K(kVkOemComma), K(kVkOemPeriod), K(kVkOem2), K(kVkRShift), K(kVkMultiply),
      K(kVkLMenu), K(kVkSpace), K(kVkCapital), K(kVkF1), K(kVkF1 + 1), K(kVkF1 + 2), K(kVkF1 + 3),
      K(kVkF1 + 4), K(kVkF1 + 5)}},
    {65,
     {K(kVkF1 + 6), K(kVkF1 + 7), K(kVkF1 + 8), K(kVkF1 + 9), K(kVkNumLock, true), K(kVkScroll),
      K(kVkNumpad0 + 7), K(kVkNumpad0 + 8), K(kVkNumpad0 + 9), K(kVkSubtract), K(kVkNumpad0 + 4),
      K(kVkNumpad0 + 5), K(kVkNumpad0 + 6), K(kVkAdd), K(kVkNumpad0 + 1), K(kVkNumpad0 + 2)}},
    {81,
     {K(kVkNumpad0 + 3), K(kVkNumpad0), K(kVkDecimal), K(0), K(0), K(0), K(kVkF1 + 10),
      K(kVkF1 + 11), K(0), K(0), K(0), K(0), K(0), K(0), K(0), K(kVkReturn, true)}},
    {97,
     {K(kVkRControl, true), K(kVkDivide, true), K(kVkSnapshot, true), K(kVkRMenu, true), K(0),
      K(kVkHome, true), K(kVkUp, true), K(kVkPrior, true), K(kVkLeft, true), K(kVkRight, true),
      K(kVkEnd, true), K(kVkDown, true), K(kVkNext, true), K(kVkInsert, true), K(kVkDelete, true),
      K(0)}},
}};

// Media and system keys, which do not run in order.
struct CodeRow {
    // Like FirstCode, this is the input code without the X offset, so X keycode 121 is looked up
    // as 113.
    uint32_t Code;
    // Returned as it is, without the test for code 0 that the runs need, so a row must name a real
    // key.
    VirtualKey Key;
};

// All of these codes are above 112, where the runs end, so no code is found in both tables. The
// order of the rows does not matter.
constexpr CodeRow kCodeRows[] = {
    {113, K(kVkVolumeMute, true)},    {114, K(kVkVolumeDown, true)},
    {115, K(kVkVolumeUp, true)},      {119, K(kVkPause)},
    {125, K(kVkLWin, true)},          {126, K(kVkRWin, true)},
    {127, K(kVkApps, true)},          {155, K(kVkLaunchMail, true)},
    {158, K(kVkBrowserBack, true)},   {159, K(kVkBrowserForward, true)},
    {163, K(kVkMediaNext, true)},     {164, K(kVkMediaPlayPause, true)},
    {165, K(kVkMediaPrev, true)},     {166, K(kVkMediaStop, true)},
    {172, K(kVkBrowserHome, true)},   {173, K(kVkBrowserRefresh, true)},
    {217, K(kVkBrowserSearch, true)}, {226, K(kVkLaunchMediaSelect, true)},
};

}  // namespace

// Follows the place and ignores the layout. Keycode 38 is input code 30, entry 13 of the run that
// starts at 17, and gives 'A'. On a French keyboard that key types Q, and MapX11Keysym would
// return 'Q' for it while this still returns 'A'.
std::optional<VirtualKey> MapX11KeyCode(uint32_t keycode) {
    // The subtraction below is unsigned: keycode 7 would wrap round to a huge code. Keycode 8
    // passes and becomes code 0, which no run or row contains.
    if (keycode < kX11KeyCodeOffset) {
        return std::nullopt;
    }
    const uint32_t code = keycode - kX11KeyCodeOffset;
    for (const CodeRun& run : kCodeRuns) {
        // The upper end is exclusive: a run starting at 17 covers 17 to 32. Both tests are needed
        // to keep the array index within 0 to 15.
        if (code >= run.FirstCode && code < run.FirstCode + run.Keys.size()) {
            const VirtualKey key = run.Keys[code - run.FirstCode];
            // An empty place has to become no value, or the caller would receive virtual key 0 as
            // if a key had been pressed. Keycode 92 is code 84, entry 3 of the run from 81, and
            // takes this path. The search can end here, because the rows below hold no code from a
            // run.
            return key.Code != 0 ? std::optional<VirtualKey>(key) : std::nullopt;
        }
    }
    for (const CodeRow& row : kCodeRows) {
        if (row.Code == code) {
            return row.Key;
        }
    }
    // Reached by code 0 and by codes above 112 that have no row.
    return std::nullopt;
}

}  // namespace vantrel
