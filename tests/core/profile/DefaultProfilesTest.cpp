/*
 * Pins the factory profiles byte for byte and checks how a bank is filled with them. One profile
 * is compared with an image written out by hand; all five are checked through their getters and
 * against DefaultTailImage. The bank tests fill the records with a marker byte to see which ones a
 * build touches, and check that the bank's Busy flag is put back afterwards.
 */
#include "core/profile/DefaultProfiles.h"

#include <gtest/gtest.h>

#include "core/buttons/ButtonFunctionTable.h"

namespace vantrel {
namespace {

TEST(DefaultProfiles, AreByteExact) {
    // Hand-built image of factory profile 3, independent of the builder.
    MouseProfile::Image expected{};
    // Only the low bytes are written, at even offsets: D (0x44) lands in byte 0 and byte 1 stays
    // zero. That is enough for ASCII text in little-endian UTF-16.
    const char16_t name[] = u"Default3";
    for (int i = 0; i < 8; ++i) {
        expected[2 * i] = static_cast<uint8_t>(name[i]);
    }
    // Each slot: 37 zero bytes, then category, label, single key, button, count, check, mask,
    // events.
    const uint8_t functions[6][6] = {
        {0, 13, 135, 0, 0, 0x5A}, {0, 14, 136, 1, 0, 0x5A}, {0, 15, 137, 2, 0, 0x5A},
        {0, 20, 138, 3, 0, 0x5A}, {0, 21, 139, 4, 0, 0x5A}, {8, 30, 0, 5, 0, 0x5A},
    };
    for (int slot = 0; slot < 6; ++slot) {
        for (int b = 0; b < 6; ++b) {
            // Slot 5 starts at 1084 + 88 * 5 = 1524, so its function bytes fill 1561 to 1566. The
            // six slots end just before 1612, where the tail begins.
            expected[1084 + 88 * slot + 37 + b] = functions[slot][b];
        }
    }
    const uint8_t tail[59] = {4,  2, 0, 2, 1, 2,    2, 0, 9, 9, 1, 9, 0, 0, 0, 1, 9, 4, 0, 1,
                              1,  9, 9, 0, 2, 1,    0, 9, 0, 3, 1, 0, 0, 9, 4, 1, 0, 9, 9, 5,
                              10, 0, 0, 0, 0, 0x26, 2, 0, 0, 3, 0, 0, 0, 0, 6, 0, 0, 0, 0};
    std::copy(std::begin(tail), std::end(tail), expected.begin() + 1612);
    // The sum starts from the seed and covers bytes 0 to 1670, so the name, slots and tail must be
    // in place first. Its low 16 bits are stored, low byte first.
    uint32_t sum = 0x3851;
    for (int i = 0; i < 1671; ++i) {
        sum += expected[i];
    }
    expected[1671] = static_cast<uint8_t>(sum & 0xFF);
    expected[1672] = static_cast<uint8_t>((sum >> 8) & 0xFF);

    EXPECT_EQ(DefaultProfile(2).Bytes(), expected);
}

struct ProfileColour {
    int Profile;
    ColourLevels Colour;
};

class DefaultProfileColours : public ::testing::TestWithParam<ProfileColour> {};

TEST_P(DefaultProfileColours, CarryTheirNameColourAndTheSharedTail) {
    const MouseProfile p = DefaultProfile(GetParam().Profile);
    const std::string ascii = "Default" + std::to_string(GetParam().Profile + 1);
    EXPECT_EQ(p.Name(), std::u16string(ascii.begin(), ascii.end()));
    EXPECT_EQ(p.ProfileColor(), GetParam().Colour);
    EXPECT_TRUE(p.HasValidChecksum());
    for (std::size_t i = 0; i < DefaultTailImage.size(); ++i) {
        // Tail bytes 7 to 9 are record bytes 1619 to 1621, the profile colour, which differs from
        // profile to profile.
        if (i < 7 || i > 9) {
            EXPECT_EQ(p.Bytes()[1612 + i], DefaultTailImage[i]) << "tail byte " << i;
        }
    }
    EXPECT_EQ(p.ReportRate(), 4);
    EXPECT_EQ(p.SelectedCpiLevel(), 2);
    EXPECT_EQ(p.PointerSpeed(), 10);
    EXPECT_EQ(p.DoubleClickTime(), 550);
    EXPECT_EQ(p.WheelScrollLines(), 3);
    EXPECT_EQ(p.PointerTrailsLength(), 6);
    EXPECT_EQ(p.Cpi(1), (CpiLevel{true, {9, 4, 0}, 1}));
    EXPECT_EQ(p.Cpi(5), (CpiLevel{true, {0, 9, 9}, 5}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DefaultProfileColours,
                         ::testing::Values(ProfileColour{0, {9, 9, 0}}, ProfileColour{1, {0, 9, 0}},
                                           ProfileColour{2, {0, 9, 9}}, ProfileColour{3, {9, 0, 9}},
                                           ProfileColour{4, {9, 0, 0}}));

TEST(DefaultProfiles, LeaveReservedBytesAndSlotHeadsZero) {
    const MouseProfile p = DefaultProfile(0);
    for (std::size_t i = 42; i < 1084; ++i) {
        ASSERT_EQ(p.Bytes()[i], 0) << i;
    }
    for (int slot = 0; slot < kButtonCount; ++slot) {
        for (std::size_t b = 0; b < ButtonSlot::kHeadSize; ++b) {
            ASSERT_EQ(p.Slot(slot).Bytes()[b], 0) << slot << ":" << b;
        }
    }
    const ButtonFunction cycle = p.Slot(5).Function();
    EXPECT_EQ(cycle.LabelString(), 30);
    EXPECT_EQ(cycle.ButtonIndex(), 5);
}

TEST(BuildDefaultProfiles, RebuildsOnlyTheChosenProfiles) {
    ProfileBank bank;
    for (auto& p : bank.Profiles) {
        // A factory profile starts with D (0x44), so 0xEE in byte 0 means the record was not
        // rebuilt.
        p.Bytes().fill(0xEE);
    }
    BuildDefaultProfiles(bank, 2);
    EXPECT_EQ(bank.Profiles[2], DefaultProfile(2));
    EXPECT_EQ(bank.Profiles[1].Bytes()[0], 0xEE);
    EXPECT_EQ(bank.Profiles[3].Bytes()[0], 0xEE);

    // Five is one past the last index and must build nothing.
    BuildDefaultProfiles(bank, 5);
    EXPECT_EQ(bank.Profiles[4].Bytes()[0], 0xEE);

    BuildDefaultProfiles(bank, kAllProfiles);
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(bank.Profiles[i], DefaultProfile(i));
    }
}

TEST(ProfileBusy, RestoresWhatItFoundAlsoWhenAlreadySet) {
    ProfileBank bank;
    {
        ProfileBusy outer(bank.Busy);
        EXPECT_TRUE(bank.Busy);
        // The build runs inside an outer guard here. If it simply cleared the flag when done, Busy
        // would drop while outer is still alive.
        BuildDefaultProfiles(bank, kAllProfiles);
        EXPECT_TRUE(bank.Busy);
    }
    EXPECT_FALSE(bank.Busy);
    BuildDefaultProfiles(bank, 0);
    EXPECT_FALSE(bank.Busy);
}

}  // namespace
}  // namespace vantrel
