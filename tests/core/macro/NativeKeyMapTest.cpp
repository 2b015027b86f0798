/*
 * Checks how X11 key events become the virtual keys that macros record. MapX11Keysym starts from
 * the symbol a key produces, MapX11KeyCode from its place on the keyboard. Both yield an optional
 * VirtualKey, which ExpectRecordedAs passes through LookupVirtualKey, so the rows state the final
 * name and index and not the code in between. Inputs with no matching key must give an empty
 * result.
 */
#include "core/macro/NativeKeyMap.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Keysym is just a label for failure messages. Code holds a keysym in the first table and an X key
// code in the second.
struct Row {
    const char* Keysym;
    uint32_t Code;
    const char* Name;  // what the key records as
    KeyIndex Index;
};

// The key a mapping gives is recorded under the row's name and key index.
void ExpectRecordedAs(const std::optional<VirtualKey>& key, const Row& row) {
    // Has to be an ASSERT: it leaves the helper before the empty optional is dereferenced below.
    ASSERT_TRUE(key.has_value()) << row.Keysym;
    // The extended flag must be passed on, since it alone tells Return from KP_Enter and Left from
    // KP_Left.
    const KeyLookup recorded = LookupVirtualKey(key->Code, key->Extended);
    EXPECT_EQ(recorded.Name, row.Name) << row.Keysym;
    EXPECT_EQ(recorded.Index, row.Index) << row.Keysym;
}

class NativeKeys : public ::testing::TestWithParam<Row> {};

TEST_P(NativeKeys, RecordAsOnWindows) {
    ExpectRecordedAs(MapX11Keysym(GetParam().Code), GetParam());
}

// Shifted symbols lead to the key that carries them, so exclam records as 1 and bar as the
// backslash key. Keypad keys keep their own index even when they produce navigation symbols: Home
// is 64, KP_Home is 100. F13 does map to a key, but with index 0 it has a name and no storable
// index.
INSTANTIATE_TEST_SUITE_P(
    Keysyms, NativeKeys,
    ::testing::Values(
        Row{"a", 0x61, "A", 1}, Row{"Z", 0x5A, "Z", 26}, Row{"1", 0x31, "1", 28},
        Row{"exclam", 0x21, "1", 28}, Row{"parenright", 0x29, "0", 37},
        Row{"Return", 0xFF0D, "Enter", 50}, Row{"KP_Enter", 0xFF8D, "NPAD Enter", 108},
        Row{"Left", 0xFF51, "Left", 60}, Row{"KP_Left", 0xFF96, "NPAD 4", 97},
        Row{"Home", 0xFF50, "Home", 64}, Row{"KP_Home", 0xFF95, "NPAD 7", 100},
        Row{"Delete", 0xFFFF, "Delete", 59}, Row{"KP_Delete", 0xFF9F, "NPAD .", 105},
        Row{"KP_Begin", 0xFF9D, "NPAD 5", 98}, Row{"KP_4", 0xFFB4, "NPAD 4", 97},
        Row{"KP_Add", 0xFFAB, "NPAD +", 107}, Row{"KP_Divide", 0xFFAF, "NPAD /", 103},
        Row{"Shift_L", 0xFFE1, "L-SHIFT", 129}, Row{"Shift_R", 0xFFE2, "R-SHIFT", 130},
        Row{"Control_R", 0xFFE4, "R-CTRL", 128}, Row{"Alt_L", 0xFFE9, "L-ALT", 131},
        Row{"ISO_Level3_Shift", 0xFE03, "R-ALT", 132}, Row{"Super_L", 0xFFEB, "L-WIN", 133},
        Row{"Menu", 0xFF67, "Menu", 84}, Row{"Escape", 0xFF1B, "Esc", 68},
        Row{"F1", 0xFFBE, "F1", 69}, Row{"F12", 0xFFC9, "F12", 80}, Row{"F13", 0xFFCA, "F13", 0},
        Row{"Print", 0xFF61, "PrintScreen", 81}, Row{"XF86AudioMute", 0x1008FF12, "Mute", 117},
        Row{"XF86AudioPlay", 0x1008FF14, "Play/Pause", 120},
        Row{"XF86AudioNext", 0x1008FF17, "Next Track", 123},
        Row{"XF86Back", 0x1008FF26, "WWW Back", 109},
        Row{"XF86Calculator", 0x1008FF1D, "Calculator", 126}, Row{"semicolon", 0x3B, ";:", 47},
        Row{"plus", 0x2B, "=+", 39}, Row{"grave", 0x60, "`~", 27}, Row{"bar", 0x7C, "\\|", 45},
        Row{"quotedbl", 0x22, "'\"", 48}, Row{"braceright", 0x7D, "]}", 44},
        Row{"space", 0x20, "Spacebar", 57}, Row{"ISO_Left_Tab", 0xFE20, "TAB", 42}));

// X key codes of a standard PC keyboard: the key at that place on a US keyboard, whichever
// layout is active.
class NativeKeyCodes : public ::testing::TestWithParam<Row> {};

TEST_P(NativeKeyCodes, RecordTheKeysPlace) {
    ExpectRecordedAs(MapX11KeyCode(GetParam().Code), GetParam());
}

// X key codes are the Linux input codes plus 8, so Escape, code 1, arrives as 9. The labels name
// the place on a US keyboard: code 24 records as Q even where the active layout puts another
// letter there.
INSTANTIATE_TEST_SUITE_P(
    KeyCodes, NativeKeyCodes,
    ::testing::Values(
        Row{"Escape", 9, "Esc", 68}, Row{"1", 10, "1", 28}, Row{"0", 19, "0", 37},
        Row{"q", 24, "Q", 17}, Row{"Return", 36, "Enter", 50}, Row{"Control_L", 37, "L-CTRL", 127},
        Row{"a", 38, "A", 1}, Row{"semicolon", 47, ";:", 47}, Row{"grave", 49, "`~", 27},
        Row{"Shift_L", 50, "L-SHIFT", 129}, Row{"z", 52, "Z", 26}, Row{"b", 56, "B", 2},
        Row{"m", 58, "M", 13}, Row{"Shift_R", 62, "R-SHIFT", 130}, Row{"Alt_L", 64, "L-ALT", 131},
        Row{"space", 65, "Spacebar", 57}, Row{"F1", 67, "F1", 69}, Row{"F10", 76, "F10", 78},
        Row{"F12", 96, "F12", 80}, Row{"KP_7", 79, "NPAD 7", 100},
        Row{"KP_Decimal", 91, "NPAD .", 105}, Row{"KP_Enter", 104, "NPAD Enter", 108},
        Row{"Control_R", 105, "R-CTRL", 128}, Row{"KP_Divide", 106, "NPAD /", 103},
        Row{"Alt_R", 108, "R-ALT", 132}, Row{"Home", 110, "Home", 64}, Row{"Left", 113, "Left", 60},
        Row{"Delete", 119, "Delete", 59}, Row{"Super_L", 133, "L-WIN", 133},
        Row{"XF86AudioMute", 121, "Mute", 117}));

TEST(NativeKeyCodes, CodesWithoutAKeyOfOursHaveNone) {
    EXPECT_FALSE(MapX11KeyCode(0).has_value());   // offscreen events carry no code
    // Subtracting the offset of 8 from 7 would go below zero.
    EXPECT_FALSE(MapX11KeyCode(7).has_value());   // below X's offset
    EXPECT_FALSE(MapX11KeyCode(92).has_value());  // code 84: none on a PC keyboard
    EXPECT_FALSE(MapX11KeyCode(255).has_value());
}

TEST(NativeKeys, UnknownKeysymsHaveNoKey) {
    // A letter outside the US layout has no virtual key to stand for it, so it is refused rather
    // than mapped to a near one.
    EXPECT_FALSE(MapX11Keysym(0x00E9).has_value());  // eacute
    EXPECT_FALSE(MapX11Keysym(0).has_value());
}

}  // namespace
}  // namespace vantrel
