/*
 * Checks how a HID report descriptor is parsed into top-level collections, and how the result
 * tells the receiver from other devices. The parser tests feed raw bytes and compare usages,
 * report lengths and the ids of reports that hold value fields. The matching tests build bytes
 * with Descriptor, wrap them with Device and pass them on together with an AppSettings. The
 * defaults of both helpers describe a device that default settings accept, so a refused case
 * departs from them just in what it puts to the test.
 */
#include "device/ReportDescriptor.h"

#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"
#include "device/ReceiverMatch.h"
#include "device/emulated/EmulatedBackend.h"

namespace vantrel {
namespace {

// Builds receiver-like descriptors with one property changed at a time.
struct DescriptorSpec {
    // With the defaults the input report is 1 + 5 = 6 bytes and the output report 1 + 6 = 7, the
    // id byte included. The low byte of the page comes first because item data is little-endian.
    uint8_t UsagePageLow = 0xF2, UsagePageHigh = 0xF1;
    uint8_t InputCount = 5;
    uint8_t OutputCount = 6;
    uint8_t OutputReportId = 5;
    uint8_t InputReportSize = 8;
};

// Only the usage page follows the spec; the usage stays 0xF1F2 and the input report keeps id 5.
std::vector<uint8_t> Descriptor(const DescriptorSpec& s) {
    std::vector<uint8_t> d = {
        0x06, s.UsagePageLow, s.UsagePageHigh,   0x0A, 0xF2,         0xF1, 0xA1, 0x01, 0x85,
        0x05, 0x75,           s.InputReportSize, 0x95, s.InputCount, 0x09, 0x01, 0x81, 0x02};
    // A report id is a global item and stays in force, so the output inherits id 5 unless another
    // one is written between the two fields.
    if (s.OutputReportId != 5) {
        d.insert(d.end(), {0x85, s.OutputReportId});
    }
    // The size has to be set to 8 again because the input size would carry over: after one-bit
    // inputs, six output fields would take 6 bits instead of 6 bytes.
    d.insert(d.end(), {0x75, 0x08, 0x95, s.OutputCount, 0x09, 0x02, 0x91, 0x02, 0xC0});
    return d;
}

// The default ids are those the default AppSettings look for, so a case that is about the
// descriptor is not refused for its vendor or product.
HidDeviceInfo Device(std::vector<uint8_t> descriptor, uint16_t vendor = 0x1209,
                     uint16_t product = 0x0001) {
    return {"/dev/hidraw0", vendor, product, std::move(descriptor), ""};
}

TEST(ReportDescriptor, ReadsTheReceiverSignature) {
    const auto collections = ParseReportDescriptor(EmulatedReceiverDescriptor());
    ASSERT_EQ(collections.size(), 1u);
    const TopLevelCollection& c = collections[0];
    EXPECT_EQ(c.UsagePage, 0xF1F2);
    EXPECT_EQ(c.Usage, 0xF1F2);
    EXPECT_EQ(c.InputReportByteLength, 6);
    EXPECT_EQ(c.OutputReportByteLength, 7);
    EXPECT_EQ(c.InputValueReportIds, std::set<uint8_t>{5});
    EXPECT_EQ(c.OutputValueReportIds, std::set<uint8_t>{5});
}

TEST(ReportDescriptor, CountsTheIdByteEvenWithoutReportIdsAndTakesTheLongestReport) {
    // Boot mouse: three 1-bit buttons, 5 bits padding, X and Y; no report ids.
    const std::vector<uint8_t> mouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
                                        0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,
                                        0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05,
                                        0x81, 0x03, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81,
                                        0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0};
    // The input adds up to 3 + 5 + 2 x 8 = 24 bits, which is 3 bytes. The inner collection (0xA1,
    // 0x00) is physical and must not be counted as a second top-level one.
    const auto c = ParseReportDescriptor(mouse);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].UsagePage, 0x0001);
    EXPECT_EQ(c[0].Usage, 0x0002);
    EXPECT_EQ(c[0].InputReportByteLength, 4);  // id byte + 3 data bytes
    EXPECT_EQ(c[0].OutputReportByteLength, 0);
    // X/Y are value fields (report id 0); the 1-bit buttons and the padding are not.
    EXPECT_EQ(c[0].InputValueReportIds, std::set<uint8_t>{0});
}

// Report 5 holds 40 one-bit fields, so it is 1 + 5 = 6 bytes long, the same as the receiver's, yet
// has no value field. Report 6 has an 8-bit field, but its input item (0x81, 0x00) is an array.
// The length comes from the longer of the two, 6 against 2.
TEST(ReportDescriptor, OneBitFieldsAreButtonsNotValues) {
    const std::vector<uint8_t> d = {0x06, 0xF2, 0xF1, 0x0A, 0xF2, 0xF1, 0xA1, 0x01, 0x85,
                                    0x05, 0x75, 0x01, 0x95, 0x28, 0x81, 0x02, 0x85, 0x06,
                                    0x75, 0x08, 0x95, 0x01, 0x81, 0x00, 0xC0};
    const auto c = ParseReportDescriptor(d);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(c[0].InputValueReportIds.empty()) << "array field of id 6 is not a value either";
    EXPECT_EQ(c[0].InputReportByteLength, 6);
}

TEST(ReportDescriptor, SeparatesTopLevelCollectionsAndReadsFourByteUsages) {
    std::vector<uint8_t> d = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95,
                              0x08, 0x81, 0x02, 0xC0,
                              // usage given with its page in four bytes
                              0x0B, 0x01, 0x00, 0x00, 0xFF, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x08,
                              0x95, 0x3F, 0x91, 0x02, 0xC0};
    // The four usage bytes read as 0xFF000001: the upper half is the page and must win over page
    // 0x0001, which is still in force from the first collection. The lengths are 1 + 8 = 9 and 1 +
    // 63 = 64.
    const auto c = ParseReportDescriptor(d);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Usage, 0x0006);
    EXPECT_EQ(c[0].InputReportByteLength, 9);
    EXPECT_EQ(c[0].OutputReportByteLength, 0);
    EXPECT_EQ(c[1].UsagePage, 0xFF00);
    EXPECT_EQ(c[1].Usage, 0x0001);
    EXPECT_EQ(c[1].OutputReportByteLength, 64);
    EXPECT_EQ(c[1].OutputValueReportIds, std::set<uint8_t>{2});
}

TEST(ReportDescriptor, PushAndPopRestoreTheGlobals) {
    const std::vector<uint8_t> d = {0x06, 0xF2, 0xF1, 0x0A, 0xF2, 0xF1, 0xA1, 0x01, 0x85,
                                    0x05, 0x75, 0x08, 0xA4, 0x75, 0x10, 0x95, 0x01, 0x81,
                                    0x02, 0xB4, 0x95, 0x03, 0x81, 0x02, 0xC0};
    // Between push (0xA4) and pop (0xB4) one 16-bit field adds 2 bytes. After the pop the size
    // must be 8 again, so three fields add 3 bytes; without the restore they would add 6 and the
    // length would be 9.
    const auto c = ParseReportDescriptor(d);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].InputReportByteLength, 1 + 2 + 3);
}

// A descriptor that breaks off after its collection was opened still yields that collection.
TEST(ReportDescriptor, TruncatedOrEmptyInputIsHandled) {
    auto d = EmulatedReceiverDescriptor();
    d.resize(d.size() - 6);
    EXPECT_EQ(ParseReportDescriptor(d).size(), 1u);
    EXPECT_TRUE(ParseReportDescriptor({}).empty());
    // The 0x06 prefix announces two data bytes and just one follows, so the parser has to stop
    // without reading past the end.
    const std::vector<uint8_t> cut = {0x06, 0xF2};
    EXPECT_TRUE(ParseReportDescriptor(cut).empty());
}

struct MatchCase {
    const char* What;
    HidDeviceInfo Info;
    // The mismatch CheckReceiver must name; None stands for a device that is accepted.
    ReceiverMismatch Expected;
};

class ReceiverMatchCases : public ::testing::TestWithParam<MatchCase> {};

// Both entry points are held to the same answer: MatchesReceiver must be true exactly when
// CheckReceiver finds no mismatch.
TEST_P(ReceiverMatchCases, TakesOnlyTheReceiver) {
    const AppSettings settings;
    EXPECT_EQ(CheckReceiver(GetParam().Info, settings), GetParam().Expected) << GetParam().What;
    EXPECT_EQ(MatchesReceiver(GetParam().Info, settings),
              GetParam().Expected == ReceiverMismatch::None);
}

// The one-bit case uses 40 inputs so that 40 bits still make 5 bytes: the length check passes and
// the missing value field is what gets reported. In the same way, output id 6 keeps the 7-byte
// length. An empty descriptor has no collection to compare and is reported as a usage page
// mismatch.
INSTANTIATE_TEST_SUITE_P(
    Devices, ReceiverMatchCases,
    ::testing::Values(MatchCase{"the receiver", Device(Descriptor({})), ReceiverMismatch::None},
                      MatchCase{"usage page FF00",
                                Device(Descriptor({.UsagePageLow = 0x00, .UsagePageHigh = 0xFF})),
                                ReceiverMismatch::UsagePage},
                      MatchCase{"output length 8", Device(Descriptor({.OutputCount = 7})),
                                ReceiverMismatch::OutputReportLength},
                      MatchCase{"input length 7", Device(Descriptor({.InputCount = 6})),
                                ReceiverMismatch::InputReportLength},
                      MatchCase{"report id 5 only on input",
                                Device(Descriptor({.OutputReportId = 6})),
                                ReceiverMismatch::NoOutputReport5},
                      MatchCase{"input fields are one-bit buttons",
                                Device(Descriptor({.InputCount = 40, .InputReportSize = 1})),
                                ReceiverMismatch::NoInputReport5},
                      MatchCase{"other vendor", Device(Descriptor({}), 0x046D),
                                ReceiverMismatch::VendorOrProduct},
                      MatchCase{"other product", Device(Descriptor({}), 0x1209, 2),
                                ReceiverMismatch::VendorOrProduct},
                      MatchCase{"no descriptor", Device({}), ReceiverMismatch::UsagePage}));

TEST(ReceiverMatch, FollowsTheConfiguredIds) {
    AppSettings settings;
    settings.VendorId = 0x046D;
    settings.ProductId = 0xC077;
    const HidDeviceInfo other = Device(Descriptor({}), 0x046D, 0xC077);
    EXPECT_TRUE(MatchesReceiver(other, settings));
    EXPECT_FALSE(MatchesReceiver(Device(Descriptor({})), settings));
    // The signature ignores vendor and product, so a device that was just refused for its ids
    // still carries it.
    EXPECT_TRUE(HasReceiverSignature(Device(Descriptor({}))));
    // Cut down to 16 bits this would be 0x046D and match the device again, so the comparison must
    // not narrow the configured value.
    settings.VendorId = 0x1046D;  // out of 16 bits: never a device's id
    EXPECT_FALSE(MatchesReceiver(other, settings));
}

}  // namespace
}  // namespace vantrel
