/*
 * Drives the emulated mouse with six-byte commands and compares the state it builds up, the
 * acknowledgement it returns and the errors it records. Send puts the report id in front of a
 * command and hands the report over; SendAll does so for a whole sequence and drops the answers.
 * Button settings arrive as a stream spread over several commands, so their order matters and one
 * MouseEmulator has to receive them all. The fault cases send broken streams and expect an error
 * and untouched buttons.
 */
#include "device/emulated/MouseEmulator.h"

#include <gtest/gtest.h>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/profile/DefaultProfiles.h"

namespace vantrel {
namespace {

// The 7-byte report is the id followed by the 6 command bytes. The returned answer has no id in
// front, so its first byte is the command being acknowledged.
std::optional<std::array<uint8_t, kInputDataSize>> Send(MouseEmulator& m, const DeviceCommand& c) {
    std::array<uint8_t, 7> report{};
    report[0] = kReceiverReportId;
    std::copy(c.begin(), c.end(), report.begin() + 1);
    return m.HandleOutputReport(report);
}

void SendAll(MouseEmulator& m, const std::vector<DeviceCommand>& commands) {
    for (const auto& c : commands) {
        Send(m, c);
    }
}

TEST(MouseEmulator, EchoesTheCommandAndKeepsCpiAndLighting) {
    MouseEmulator m;
    // Byte 1 is the level, bytes 2 to 4 the colour and byte 5 the code: level 3 gets colour 1, 2,
    // 3 and code 5.
    const auto ack = Send(m, {0xB2, 3, 1, 2, 3, 5});
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ((*ack)[0], 0xB2);
    EXPECT_EQ(m.State().Cpi[3].Code, 5);
    EXPECT_EQ(m.State().Cpi[3].Colour, (ColourLevels{1, 2, 3}));
    EXPECT_EQ(m.State().LastCpiLevel, 3);
    Send(m, {0x31, 8, 0x0C, 0x40, 0, 0});
    EXPECT_EQ(m.State().ReportRate, 8);
    EXPECT_EQ(m.State().WakeAndLight, 0x0C);
    EXPECT_EQ(m.State().Breathing, 0x40);
    EXPECT_TRUE(m.State().Errors.empty());
}

TEST(MouseEmulator, ReassemblesAButtonStreamIntoEvents) {
    MouseEmulator m;
    MouseProfile p = DefaultProfile(0);
    ButtonSlot slot;
    // The slot is picked by its position in the table, so reordering the table changes what this
    // test sends and breaks the expected events below.
    slot.SetFunction(ButtonFunctionTable()[32].Function);  // maximise: six events
    p.SetSlot(1, slot);
    SendAll(m, BuildButtonCommands(p, 1));
    const EmulatedButton& b = m.State().Buttons[1];
    ASSERT_EQ(b.Type, EmulatedButton::Kind::Events);
    // Keys are released in the reverse order of their presses, 0x3D before 0x3C, and the last key
    // is pressed after both are up. The order is part of what is compared.
    const std::vector<std::pair<uint8_t, bool>> expected = {
        {0x3C, true}, {0x3D, true}, {0x3D, false}, {0x3C, false}, {0x2F, true}, {0x2F, false}};
    EXPECT_EQ(b.Events, expected);
    EXPECT_TRUE(m.State().Errors.empty());
}

TEST(MouseEmulator, KeepsDirectButtons) {
    MouseEmulator m;
    SendAll(m, BuildButtonCommands(DefaultProfile(0), 0));
    EXPECT_EQ(m.State().Buttons[0].Type, EmulatedButton::Kind::Direct);
    EXPECT_EQ(m.State().Buttons[0].Direct, (std::array<uint8_t, 3>{0xFF, 0xA5, 0xB5}));
}

// A command sequence with one thing wrong, and a piece of the text the first recorded error must
// contain.
struct StreamFault {
    const char* What;
    std::vector<DeviceCommand> Commands;
    const char* Message;
};

class MouseEmulatorFaults : public ::testing::TestWithParam<StreamFault> {};

TEST_P(MouseEmulatorFaults, RejectsBrokenStreamsAndSaysWhy) {
    MouseEmulator m;
    SendAll(m, GetParam().Commands);
    ASSERT_FALSE(m.State().Errors.empty()) << GetParam().What;
    // The first error is the one that counts; what later commands of the same sequence add to the
    // list does not matter.
    EXPECT_NE(m.State().Errors.front().find(GetParam().Message), std::string::npos)
        << m.State().Errors.front();
    // A refused stream must leave no button half set, not even the one it was meant for.
    for (const auto& b : m.State().Buttons) {
        EXPECT_EQ(b.Type, EmulatedButton::Kind::Unset);
    }
}

// The check byte is the event count combined with a fixed value by exclusive or. This one fits
// streams that announce one event.
constexpr uint8_t kGoodCheck = 1 ^ kCountCheckXor;

// The second byte of a 0x51 chunk is its offset, which rises by 4 because each chunk carries 4
// bytes. At offset 0 these are the button, the event count, the check byte and one more. So going
// from 0 to 8 skips a chunk, and a count of 9 with a correct check byte still fails because the
// stream ends after offset 4. In the decimal error text 0x99 appears as 153.
INSTANTIATE_TEST_SUITE_P(
    Streams, MouseEmulatorFaults,
    ::testing::Values(
        StreamFault{"bad check byte",
                    {{0x51, 0, 0, 1, 0x00, 1},
                     {0x51, 4, 0, 0, 0, 0},
                     {0x51, 8, 5, 0, 0, 0},
                     {0x52, 0x80, 0, 0, 0, 0}},
                    "check byte"},
        StreamFault{
            "chunk skipped",
            {{0x51, 0, 0, 1, kGoodCheck, 1}, {0x51, 8, 5, 0, 0, 0}, {0x52, 0x80, 0, 0, 0, 0}},
            "chunk at offset 8"},
        StreamFault{"end without header", {{0x52, 0x80, 0, 0, 0, 0}}, "without a complete header"},
        StreamFault{"events missing",
                    {{0x51, 0, 0, 9, 9 ^ kCountCheckXor, 1},
                     {0x51, 4, 0, 0, 0, 0},
                     {0x52, 0x80, 0, 0, 0, 0}},
                    "shorter than"},
        StreamFault{"button out of range",
                    {{0x51, 0, 7, 1, kGoodCheck, 1},
                     {0x51, 4, 0, 0, 0, 0},
                     {0x51, 8, 5, 0, 0, 0},
                     {0x52, 0x80, 0, 0, 0, 0}},
                    "button 7"},
        StreamFault{"direct to button 6", {{0x53, 6, 0xFF, 0xA5, 0xB5, 0}}, "out of range"},
        StreamFault{"unknown command", {{0x99, 0, 0, 0, 0, 0}}, "unknown command 153"}));

// A report with another id or too few bytes gets no answer and must not be counted as a command
// either.
TEST(MouseEmulator, IgnoresReportsThatAreNotCommands) {
    MouseEmulator m;
    const std::array<uint8_t, 7> wrongId = {4, 0xB2, 0, 0, 0, 0, 0};
    EXPECT_FALSE(m.HandleOutputReport(wrongId).has_value());
    const std::array<uint8_t, 3> shortReport = {5, 0xB2, 0};
    EXPECT_FALSE(m.HandleOutputReport(shortReport).has_value());
    EXPECT_EQ(m.State().CommandsReceived, 0);
}

TEST(MouseEmulator, StateJsonNamesWhatWasSet) {
    MouseEmulator m;
    Send(m, {0xB2, 0, 9, 0, 0, 4});
    const std::string json = m.StateJson();
    // The match is on literal text, spacing and key order included. Level 0 was set, so it has to
    // be the first entry of the array.
    EXPECT_NE(json.find("\"cpi_levels\": [{\"set\": true, \"red\": 9, \"green\": 0, \"blue\": 0, "
                        "\"code\": 4}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"commands\": 1"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
