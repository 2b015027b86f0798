/*
 * Fixes the binary layout of a profile record and the arithmetic around it. The layout tests set a
 * field through its setter and read raw bytes at literal offsets, so a moved or byte-swapped field
 * fails even when setter and getter agree with each other. Setters leave the checksum alone, so
 * StoreChecksum has to follow the last edit.
 */
#include "core/profile/MouseProfile.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ProfileChecksum, OfAllZeroRecordIsTheSeed) {
    EXPECT_EQ(ProfileChecksum(MouseProfile::Image{}), 0x3851);
}

TEST(ProfileChecksum, CountsEveryByteBeforeTheChecksumAndNothingAfter) {
    MouseProfile::Image image{};
    // The offsets fall in the name, the reserved bytes, button slot 1 and the last byte that
    // counts; each raises the sum by one.
    for (std::size_t i : {std::size_t{0}, std::size_t{42}, std::size_t{1200}, std::size_t{1670}}) {
        MouseProfile::Image changed = image;
        changed[i] = 1;
        EXPECT_EQ(ProfileChecksum(changed), 0x3852) << i;
    }
    MouseProfile::Image tail = image;
    tail[1671] = 0xAA;
    tail[1672] = 0xBB;
    EXPECT_EQ(ProfileChecksum(tail), 0x3851);
}

TEST(ProfileChecksum, WrapsModulo65536) {
    MouseProfile::Image image;
    image.fill(0xFF);
    // 0x3851 + 1671 * 255 = 440522 = 0x6B8CA
    EXPECT_EQ(ProfileChecksum(image), 0xB8CA);
}

TEST(MouseProfile, StoredChecksumIsLowByteFirstAndValidatesTheRecord) {
    MouseProfile p;
    // A new record is all zero, so the sum is now 0x3859 while the stored checksum is still 0.
    p.SetReportRate(8);
    EXPECT_FALSE(p.HasValidChecksum());
    p.StoreChecksum();
    EXPECT_TRUE(p.HasValidChecksum());
    EXPECT_EQ(p.Bytes()[1671], 0x59);  // 0x3851 + 8
    EXPECT_EQ(p.Bytes()[1672], 0x38);
    p.Bytes()[1672] ^= 1;
    EXPECT_FALSE(p.HasValidChecksum());
}

TEST(MouseProfile, NameKeepsTwentyCodeUnitsAndTheTerminator) {
    MouseProfile p;
    // The non-zero fill shows which bytes SetName writes: 20 code units in bytes 0 to 39 and a
    // terminator in 40 and 41.
    p.Bytes().fill(0x41);
    p.SetName(u"A name that is clearly longer than twenty");
    EXPECT_EQ(p.Name(), u"A name that is clear");
    EXPECT_EQ(p.Bytes()[40], 0);
    EXPECT_EQ(p.Bytes()[41], 0);
    EXPECT_EQ(p.Bytes()[42], 0x41) << "the name field ends at byte 41";
    p.SetName(u"Игра");
    EXPECT_EQ(p.Name(), u"Игра");
    EXPECT_EQ(p.Bytes()[0], 0x18);  // U+0418, low byte first
    EXPECT_EQ(p.Bytes()[1], 0x04);
    // Four code units fill bytes 0 to 7. Byte 8 held the m of the longer name, so the terminator
    // must be written for short names too.
    EXPECT_EQ(p.Bytes()[8], 0);
}

TEST(MouseProfile, MultiByteFieldsAreLittleEndianAtTheirOffsets) {
    MouseProfile p;
    p.SetPointerSpeed(0x01020304);
    p.SetDoubleClickTime(-2);
    p.SetWheelScrollLines(3);
    p.SetPointerTrailsLength(6);
    EXPECT_EQ(p.Bytes()[1652], 0x04);
    EXPECT_EQ(p.Bytes()[1655], 0x01);
    // The value -2 is 0xFFFFFFFE, stored as FE FF FF FF in bytes 1657 to 1660.
    EXPECT_EQ(p.Bytes()[1657], 0xFE);
    EXPECT_EQ(p.Bytes()[1660], 0xFF);
    EXPECT_EQ(p.Bytes()[1661], 3);
    EXPECT_EQ(p.Bytes()[1666], 6);
    EXPECT_EQ(p.PointerSpeed(), 0x01020304);
    EXPECT_EQ(p.DoubleClickTime(), -2);
}

TEST(MouseProfile, CpiLevelsAreFiveBytesEachFromOffset1622) {
    MouseProfile p;
    p.SetCpi(3, {true, {1, 2, 3}, 4});
    // Level 3 starts at 1622 + 5 * 3 = 1637: one flag byte, three colour bytes, then the step in
    // 1641.
    EXPECT_EQ(p.Bytes()[1637], 1);
    EXPECT_EQ(p.Bytes()[1638], 1);
    EXPECT_EQ(p.Bytes()[1640], 3);
    EXPECT_EQ(p.Bytes()[1641], 4);
    EXPECT_EQ(p.Cpi(3), (CpiLevel{true, {1, 2, 3}, 4}));
    EXPECT_EQ(p.Cpi(2), CpiLevel{});
}

TEST(MouseProfile, SlotsAreEightyEightBytesEachFromOffset1084) {
    MouseProfile p;
    ButtonSlot slot;
    slot.Bytes().fill(7);
    p.SetSlot(5, slot);
    EXPECT_EQ(p.Bytes()[1084 + 5 * 88], 7);
    EXPECT_EQ(p.Bytes()[1611], 7);
    EXPECT_EQ(p.Bytes()[1612], 0);
    // Byte 1523 is the last of slot 4. With byte 1612 also still zero, the write touched neither
    // neighbour.
    EXPECT_EQ(p.Bytes()[1083 + 5 * 88], 0);
    EXPECT_EQ(p.Slot(5), slot);
}

TEST(ColourLevels, LevelsBecomeChannelsAndTruncateOnTheWayBack) {
    // Each channel is level * 255 / 9 rounded to the nearest integer. On the way back 28 * 9 / 255
    // = 0.99 truncates to 0, while 57 * 9 / 255 = 2.01 gives 2.
    const int channels[] = {0, 28, 57, 85, 113, 142, 170, 198, 227, 255};
    // Truncation, not rounding: some channels read back one level lower.
    const int back[] = {0, 0, 2, 3, 3, 5, 6, 6, 8, 9};
    for (int level = 0; level <= 9; ++level) {
        EXPECT_EQ(LevelToChannel(level), channels[level]);
        EXPECT_EQ(ChannelToLevel(channels[level]), back[level]) << "channel " << channels[level];
    }
    EXPECT_EQ(ChannelToLevel(255), 9);
    EXPECT_EQ(ChannelToLevel(227), 8);
    EXPECT_EQ(ChannelToLevel(28), 0);
    EXPECT_EQ(ChannelToLevel(29), 1);
}

}  // namespace
}  // namespace vantrel
