/*
 * Checks how a profile is turned into six-byte mouse commands, without any device or link. Small
 * helpers put a chosen function on a button of a default profile, and the tests compare the built
 * commands byte by byte. They cover button uploads, CPI levels, lighting, the key position table
 * and the commands that need a settling pause.
 */
#include "device/DeviceProtocol.h"

#include <gtest/gtest.h>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/profile/DefaultProfiles.h"

namespace vantrel {
namespace {

using Commands = std::vector<DeviceCommand>;

// Slot is fetched as a copy, changed and stored back. The other buttons keep the functions of
// default profile 0.
MouseProfile WithButton(int button, const ButtonFunction& function) {
    MouseProfile p = DefaultProfile(0);
    ButtonSlot slot = p.Slot(button);
    slot.SetFunction(function);
    p.SetSlot(button, slot);
    return p;
}

// Builds events whose keys cycle through indices 1 to 26, pressed on even events and released on
// odd ones. Event 36, for example, gets key 1 + 36 % 26 = 11 and is a press.
ButtonFunction EventsFunction(int count) {
    ButtonFunction f;
    f.SetCategory(static_cast<uint8_t>(FunctionCategory::Macro));
    f.SetEventCount(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        f.SetEvent(i, static_cast<KeyIndex>(1 + i % 26), i % 2 == 0);
    }
    return f;
}

TEST(ButtonUpload, CopyOnButtonTwoIsThreeChunksAndAnEnd) {
    const MouseProfile p = WithButton(2, ButtonFunctionTable()[18].Function);
    const uint8_t check = 4 ^ kCountCheckXor;
    // The stream is button, count, check, five bytes of press bits and then one position per
    // event. Four events give 8 + 4 = 12 bytes, sent as three chunks of four with their offset in
    // byte 1. The bits 0x03 mean that events 0 and 1 are presses and 2 and 3 releases.
    EXPECT_EQ(BuildButtonCommands(p, 2), (Commands{{0x51, 0, 2, 4, check, 0x03},
                                                   {0x51, 4, 0, 0, 0, 0},
                                                   {0x51, 8, 0x3A, 0x30, 0x30, 0x3A},
                                                   {0x52, 0x80, 0, 0, 0, 0}}));
}

TEST(ButtonUpload, OneEventTakesThreeChunksPaddedWithZero) {
    ButtonFunction f;
    f.SetEventCount(1);
    f.SetEvent(0, 135, true);
    const Commands c = BuildButtonCommands(WithButton(0, f), 0);
    // Eight header bytes and one position make 9, rounded up to three chunks, plus the end
    // command.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], (DeviceCommand{0x51, 0, 0, 1, 1 ^ kCountCheckXor, 0x01}));
    EXPECT_EQ(c[2], (DeviceCommand{0x51, 8, 0xB5, 0, 0, 0}));
    EXPECT_EQ(c[3][0], 0x52);
}

TEST(ButtonUpload, FortyEventsTakeTwelveChunks) {
    const Commands c = BuildButtonCommands(WithButton(5, EventsFunction(40)), 5);
    // 8 + 40 = 48 bytes fill twelve chunks exactly, and the end command is the thirteenth.
    ASSERT_EQ(c.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(c[i][0], 0x51);
        EXPECT_EQ(c[i][1], 4 * i);
    }
    EXPECT_EQ(c[0][2], 5) << "button index";
    EXPECT_EQ(c[0][3], 40);
    EXPECT_EQ(c[0][4], 40 ^ kCountCheckXor);
    EXPECT_EQ(c[0][5], 0x55) << "events 0, 2, 4, 6 pressed";
    // Offset 44 holds stream bytes 44 to 47, which are the positions of events 36 to 39.
    EXPECT_EQ(c[11], (DeviceCommand{0x51, 44, KeyPosition(11), KeyPosition(12), KeyPosition(13),
                                    KeyPosition(14)}));
    EXPECT_EQ(c[12], (DeviceCommand{0x52, 0x80, 0, 0, 0, 0}));
}

TEST(ButtonUpload, SingleKeyWinsOverEventsAndEmptyFunctionsClearTheButton) {
    ButtonFunction both = EventsFunction(3);
    both.SetSingleKey(117);
    EXPECT_EQ(BuildButtonCommands(WithButton(4, both), 4),
              (Commands{{0x53, 4, 0xFF, 0xA5, KeyPositionTable[117], 0}}));
    // A function with neither key nor events still produces a command, so the button's former
    // function does not stay in the mouse.
    EXPECT_EQ(BuildButtonCommands(WithButton(1, ButtonFunctionTable()[44].Function), 1),
              (Commands{{0x53, 1, 0, 0, 0, 0}}));
}

TEST(ButtonUpload, RecomputesTheCheckAndButtonIndexWhateverTheSlotHolds) {
    ButtonFunction f = ButtonFunctionTable()[9].Function;  // double click, button index 0
    // A wrong check is stored on purpose. The upload must derive it from the count and take the
    // button index from its argument, 3.
    f.SetCountCheck(0);
    const Commands c = BuildButtonCommands(WithButton(3, f), 3);
    EXPECT_EQ(c[0], (DeviceCommand{0x51, 0, 3, 4, 4 ^ kCountCheckXor, 0x05}));
}

TEST(CpiCommand, IndicatorChoosesLevelOrProfileColour) {
    const MouseProfile p = DefaultProfile(3);  // colour 9,0,9
    for (int level = 0; level < 6; ++level) {
        const CpiLevel cpi = p.Cpi(level);
        // The CPI code comes from the level's step under both indicators, and only the colour
        // bytes differ.
        EXPECT_EQ(
            BuildCpiLevelCommand(p, level, 0),
            (DeviceCommand{0xB2, static_cast<uint8_t>(level), 9, 0, 9, CpiCodeTable[cpi.Step]}));
        EXPECT_EQ(BuildCpiLevelCommand(p, level, 1),
                  (DeviceCommand{0xB2, static_cast<uint8_t>(level), cpi.Colour.Red,
                                 cpi.Colour.Green, cpi.Colour.Blue, CpiCodeTable[cpi.Step]}));
    }
    EXPECT_EQ(BuildCpiLevelCommand(p, 1, -3)[2], 9)
        << "any indicator below 1 is the profile colour";
}

struct LightCase {
    uint8_t Wake, Breath, Speed, Light;
    uint8_t Byte2, Byte3;
};

class LightingCommand : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightingCommand, EncodesWakeLightAndBreathing) {
    MouseProfile p = DefaultProfile(0);
    p.SetReportRate(8);
    p.SetMotionWakeup(GetParam().Wake);
    p.SetBreathMode(GetParam().Breath);
    p.SetBreathSpeed(GetParam().Speed);
    p.SetLightLevel(GetParam().Light);
    EXPECT_EQ(BuildRateAndLightingCommand(p),
              (DeviceCommand{0x31, 8, GetParam().Byte2, GetParam().Byte3, 0, 0}));
}

// Wake adds 0x08 to byte 2. Breathing forces the light bits to 0x04 whatever the level, as the
// second row shows with light 0: 0x08 + 0x04 = 0x0C. Its speed goes into byte 3, 0x20 for speed 2
// and 0x40 for speed 3. Without breathing, the level sets the light bits.
INSTANTIATE_TEST_SUITE_P(Settings, LightingCommand,
                         ::testing::Values(LightCase{0, 1, 2, 2, 0x04, 0x20},
                                           LightCase{1, 1, 3, 0, 0x0C, 0x40},
                                           LightCase{0, 1, 0, 1, 0x01, 0x00},  // speed 0: steady
                                           LightCase{0, 0, 3, 3, 0x04, 0x00},
                                           LightCase{1, 0, 0, 0, 0x08, 0x00},
                                           LightCase{0, 0, 0, 9, 0x00, 0x00}));  // damaged level

TEST(KeyPositionTable, MatchesTheKeyboardLayoutAtItsLandmarks) {
    EXPECT_EQ(KeyPositionTable.size(), 142u);
    EXPECT_EQ(KeyPosition(1), 0x1F);    // A
    EXPECT_EQ(KeyPosition(27), 0x01);   // grave accent
    EXPECT_EQ(KeyPosition(50), 0x2B);   // Enter
    EXPECT_EQ(KeyPosition(57), 0x3D);   // space
    EXPECT_EQ(KeyPosition(68), 0x6E);   // Esc
    EXPECT_EQ(KeyPosition(69), 0x70);   // F1
    EXPECT_EQ(KeyPosition(109), 0x96);  // first browser key
    EXPECT_EQ(KeyPosition(126), 0xA7);
    EXPECT_EQ(KeyPosition(127), 0x3A);  // left Ctrl
    EXPECT_EQ(KeyPosition(135), 0xB5);  // mouse left
    EXPECT_EQ(KeyPosition(141), 0x89);
    EXPECT_EQ(KeyPosition(142), 0) << "past the table";
}

TEST(DeviceProtocol, SettleOnlyAfterLightingButtonEndAndDirect) {
    // The counter is an int because a uint8_t would wrap to 0 after 255 and the loop would not
    // end. The three values are 0x31, 0x52 and 0x53, so the chunks of an upload, 0x51, go out
    // without a pause between them.
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(NeedsSettle(static_cast<uint8_t>(c)), c == 49 || c == 82 || c == 83) << c;
    }
}

}  // namespace
}  // namespace vantrel
