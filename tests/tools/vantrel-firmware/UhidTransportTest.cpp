// The emulated mouse on uhid: the test end stands in for /dev/uhid and reads and writes
// struct uhid_event, one per packet.

#include "tools/vantrel-firmware/UhidTransport.h"

#include <linux/input.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cstring>
#include <memory>

#include "device/emulated/SimulatorControl.h"
#include "tools/vantrel-firmware/Firmware.h"
#include "tools/vantrel-firmware/HostEnd.h"

namespace vantrel {
namespace {

constexpr uint16_t kVendor = 0x1209;
constexpr uint16_t kProduct = 0x0001;
constexpr const char* kName = "Test receiver";
constexpr const char* kPhys = "test/uhid";
constexpr int kNothingComesMs = 100;
constexpr uint8_t kRateCommand = 0x31;

// Kept on the heap because uhid_event holds a data array of several kilobytes. The memset clears
// the whole union, so whichever member a test fills in, the fields it leaves alone are zero.
std::unique_ptr<uhid_event> Event(uint32_t type) {
    auto event = std::make_unique<uhid_event>();
    std::memset(event.get(), 0, sizeof(uhid_event));
    event->type = type;
    return event;
}

// Runs the firmware on a UhidTransport, with the test in the kernel's place. Start, called in
// SetUp, already makes the transport write its create event, so each test begins with ExpectCreate
// to take it off the socket; without that the next HostReceives would return it.
class UhidTransportTest : public ::testing::Test {
protected:
    test::HostEnd host;
    EmulatedBackend backend{kVendor, kProduct};
    // Takes over the firmware's descriptor, so host has to be declared earlier and keeps only the
    // test's end afterwards.
    UhidTransport transport{std::move(host.Firmware), {kVendor, kProduct, kName, kPhys}};
    Firmware firmware{backend, transport};
    SimulatorControl control{backend};

    void SetUp() override {
        QString error;
        ASSERT_TRUE(firmware.Start(&error)) << error.toStdString();
    }
    // The next event the transport wrote; type UHID_DESTROY with a zero body would be ambiguous,
    // so an absent event is nullptr.
    std::unique_ptr<uhid_event> HostReceives(int timeoutMs = test::kDefaultWaitMs) {
        const auto packet = host.Read(sizeof(uhid_event), timeoutMs);
        if (!packet) {
            return nullptr;
        }
        auto event = Event(0);
        // Copies only the bytes that came. A packet shorter than the struct leaves the remaining
        // fields zero, as Event made them.
        std::memcpy(event.get(), packet->constData(),
                    std::min<std::size_t>(packet->size(), sizeof(uhid_event)));
        return event;
    }
    void HostSends(const uhid_event& event) { host.Write(&event, sizeof event); }
    // The report starts with its id byte and has to fit in the event's data array.
    void HostOutputs(const std::vector<uint8_t>& report) {
        const auto event = Event(UHID_OUTPUT);
        std::memcpy(event->u.output.data, report.data(), report.size());
        event->u.output.size = static_cast<uint16_t>(report.size());
        event->u.output.rtype = UHID_OUTPUT_REPORT;
        HostSends(*event);
    }
    void ExpectCreate() {
        const auto create = HostReceives();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(create, nullptr);
        ASSERT_EQ(create->type, static_cast<uint32_t>(UHID_CREATE2));
        EXPECT_EQ(create->u.create2.bus, BUS_USB);
        EXPECT_EQ(create->u.create2.vendor, kVendor);
        EXPECT_EQ(create->u.create2.product, kProduct);
        EXPECT_STREQ(reinterpret_cast<const char*>(create->u.create2.name), kName);
        EXPECT_STREQ(reinterpret_cast<const char*>(create->u.create2.phys), kPhys);
        // rd_data is an array of fixed size; only its first rd_size bytes are the descriptor.
        const std::vector<uint8_t> descriptor(
            create->u.create2.rd_data, create->u.create2.rd_data + create->u.create2.rd_size);
        EXPECT_EQ(descriptor, EmulatedReceiverDescriptor());
    }
};

TEST_F(UhidTransportTest, CreatesAUsbReceiverWithTheIdsAndTheDescriptor) {
    ExpectCreate();
}

TEST_F(UhidTransportTest, AcknowledgesAnOutputReportOnceStarted) {
    ExpectCreate();
    // The 8 becomes the report rate and the 0x40 the breathing value. Seven bytes go out and six
    // come back: the ack leaves off the command's last byte.
    HostOutputs({kReceiverReportId, kRateCommand, 8, 0x0C, 0x40, 0, 0});
    // The answer is held back, not dropped: the command is sent only once, and its ack comes after
    // UHID_START below.
    EXPECT_EQ(HostReceives(kNothingComesMs), nullptr) << "the kernel takes no input before start";
    HostSends(*Event(UHID_START));
    HostSends(*Event(UHID_OPEN));
    const auto ack = HostReceives();
    ASSERT_NE(ack, nullptr);
    ASSERT_EQ(ack->type, static_cast<uint32_t>(UHID_INPUT2));
    const std::vector<uint8_t> bytes(ack->u.input2.data, ack->u.input2.data + ack->u.input2.size);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{kReceiverReportId, kRateCommand, 8, 0x0C, 0x40, 0}));
    EXPECT_EQ(backend.Mouse().State().ReportRate, 8);
    EXPECT_EQ(backend.Mouse().State().Breathing, 0x40);
}

TEST_F(UhidTransportTest, DestroysOnUnplugAndCreatesAgainOnPlug) {
    ExpectCreate();
    EXPECT_EQ(control.Execute("unplug"), "ok");
    const auto destroy = HostReceives();
    ASSERT_NE(destroy, nullptr);
    EXPECT_EQ(destroy->type, static_cast<uint32_t>(UHID_DESTROY));
    // The command is accepted while unplugged, although no event may come of it.
    EXPECT_EQ(control.Execute("battery 80"), "ok");
    EXPECT_EQ(HostReceives(kNothingComesMs), nullptr) << "nothing is sent while pulled out";
    EXPECT_EQ(control.Execute("plug"), "ok");
    // A new create must be the first event after the plug, so no report from the unplugged time
    // may come ahead of it.
    ExpectCreate();
    // A device created again has to be started again. UHID_START is enough for reports to flow; no
    // UHID_OPEN is sent here.
    HostSends(*Event(UHID_START));
    EXPECT_EQ(control.Execute("battery 80"), "ok");
    const auto battery = HostReceives();
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(battery->type, static_cast<uint32_t>(UHID_INPUT2));
    // Byte 0 is the report id, so the kind of report is at 1 and the battery value at 2.
    EXPECT_EQ(battery->u.input2.data[1], report::kBattery);
    EXPECT_EQ(battery->u.input2.data[2], 80);
}

TEST_F(UhidTransportTest, RefusesReportRequestsAtOnce) {
    ExpectCreate();
    constexpr uint32_t kRequestId = 42;
    struct Case {
        uint32_t request;
        uint32_t reply;
    };
    // No UHID_START was sent, so these replies, unlike input reports, may not wait for it.
    for (const Case c : {Case{UHID_GET_REPORT, UHID_GET_REPORT_REPLY},
                         Case{UHID_SET_REPORT, UHID_SET_REPORT_REPLY}}) {
        const auto request = Event(c.request);
        request->u.get_report.id = kRequestId;  // the same place in both requests
        HostSends(*request);
        const auto reply = HostReceives();
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->type, c.reply);
        // The kernel matches a reply to the waiting request by this id, so it must come back
        // unchanged.
        EXPECT_EQ(reply->u.get_report_reply.id, kRequestId);
        // A non-zero err is the refusal. Each kind of reply is read through its own member of the
        // union.
        EXPECT_NE(c.reply == UHID_GET_REPORT_REPLY ? reply->u.get_report_reply.err
                                                   : reply->u.set_report_reply.err,
                  0);
    }
}

}  // namespace
}  // namespace vantrel
