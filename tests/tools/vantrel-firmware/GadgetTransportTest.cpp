// The emulated mouse on a USB gadget: the test end stands in for the f_hid node (one packet per
// report) and the UDC attribute is a file in a temporary folder.

#include "tools/vantrel-firmware/GadgetTransport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "device/emulated/SimulatorControl.h"
#include "support/TempDir.h"
#include "tools/vantrel-firmware/Firmware.h"
#include "tools/vantrel-firmware/HostEnd.h"

namespace vantrel {
namespace {

constexpr const char* kUdc = "dummy_udc.0";
constexpr std::size_t kOutputReportBytes = 1 + kCommandSize;
constexpr std::size_t kInputReportBytes = 1 + kInputDataSize;
// More than the node takes before the host collects some: the firmware end's send buffer is
// set to its least, which holds a handful of packets.
constexpr int kManyReports = 40;
constexpr int kLeastSendBuffer = 1;
constexpr int kNothingComesMs = 100;
constexpr uint8_t kCpiCommand = 0xB2;

// Puts the report id in front of the command: B2 03 01 02 03 05 goes out as 05 B2 03 01 02 03 05.
QByteArray OutputReport(const DeviceCommand& command) {
    QByteArray report(1, static_cast<char>(kReceiverReportId));
    report.append(reinterpret_cast<const char*>(command.data()), command.size());
    return report;
}

// The real calls, but opening the node gives a new descriptor of the test's socket end, as the
// kernel makes the node anew at each bind; and the node's writes can be made to fail as a gadget
// the host has not configured yet does: with ESHUTDOWN.
class UnconfiguredGadgetCalls : public SystemCalls {
public:
    static constexpr const char* kNodePath = "hidg0";
    // Must be set before the firmware starts, since Open duplicates it. The test keeps ownership;
    // the transport only gets copies.
    int FirmwareEnd = -1;
    int Node = -1;
    int NodeOpens = 0;
    int ShutdownWrites = 0;
    int NodeWrites = 0;

    CallResult Open(const char* path, int flags) override {
        // Other paths, such as the UDC file, get the real call, so a bind really changes the file
        // the tests read.
        if (std::string_view(path) != kNodePath) {
            return real_.Open(path, flags);
        }
        ++NodeOpens;
        // Closing the duplicate leaves the test's own descriptor open, so the node can be opened
        // again after an unplug. The flags argument is not needed: a duplicate shares the
        // non-blocking mode HostEnd has set on the socket.
        Node = ::fcntl(FirmwareEnd, F_DUPFD_CLOEXEC, 0);
        return {Node, Node < 0 ? errno : 0};
    }
    CallResult Read(int fd, void* buffer, std::size_t size) override {
        return real_.Read(fd, buffer, size);
    }
    CallResult Write(int fd, const void* data, std::size_t size) override {
        // Counted before the refusal below, so NodeWrites covers refused attempts as well as those
        // passed on.
        NodeWrites += fd == Node ? 1 : 0;
        if (fd == Node && ShutdownWrites > 0) {
            --ShutdownWrites;
            return {-1, ESHUTDOWN};
        }
        return real_.Write(fd, data, size);
    }
    CallResult Close(int fd) override { return real_.Close(fd); }

private:
    PosixSystemCalls& real_ = PosixSystemCalls::Shared();
};

// Joins an emulated mouse to a GadgetTransport through Firmware, while the test plays the host on
// the other end of the socket pair. Members are built in the order declared, and the later ones
// take references to the earlier: transport to calls, firmware to backend and transport. Keep that
// order when adding a member.
class GadgetTransportTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::HostEnd host;
    const int firmwareFd = host.Firmware.Get();
    UnconfiguredGadgetCalls calls;
    EmulatedBackend backend{0x1209, 0x0001};
    GadgetTransport transport{UnconfiguredGadgetCalls::kNodePath, (dir / "UDC").string(), kUdc,
                              calls};
    Firmware firmware{backend, transport};
    SimulatorControl control{backend};
    QSignalSpy failures{&firmware, &Firmware::Failed};

    void SetUp() override {
        // Comes before Start, which opens the node through calls; with -1 still here the
        // duplication would fail.
        calls.FirmwareEnd = firmwareFd;
        test::WriteText(dir / "UDC", "");
        QString error;
        ASSERT_TRUE(firmware.Start(&error)) << error.toStdString();
    }
    std::string Udc() const { return test::ReadText(dir / "UDC"); }
    void HostSends(const DeviceCommand& command) {
        const QByteArray report = OutputReport(command);
        host.Write(report.constData(), static_cast<std::size_t>(report.size()));
    }
    std::optional<QByteArray> HostReceives(int timeoutMs = test::kDefaultWaitMs) {
        // One byte more than a report needs. A packet socket cuts a longer packet to the space
        // given, so with an exact size an overlong report would pass for a good one.
        return host.Read(kInputReportBytes + 1, timeoutMs);
    }
};

TEST_F(GadgetTransportTest, PlugsTheGadgetInAndAcknowledgesACommandWithItsEcho) {
    QStringList trace;
    firmware.SetTrace([&trace](const QString& line) { trace << line; });
    EXPECT_EQ(Udc(), std::string(kUdc) + "\n");
    // The 3 selects the Cpi entry and the final 5 is its new code. The ack carries the report id
    // and only the first five command bytes, so the code has to be checked in the mouse's state.
    HostSends({kCpiCommand, 3, 1, 2, 3, 5});
    const auto ack = HostReceives();
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(*ack, QByteArray::fromHex("05B203010203")) << "report id, then the echo";
    EXPECT_EQ(backend.Mouse().State().Cpi[3].Code, 5);
    EXPECT_EQ(backend.Mouse().State().CommandsReceived, 1);
    EXPECT_EQ(failures.count(), 0);
    // As vantrel-ctl --trace writes them, so a rig can compare the two.
    EXPECT_EQ(trace, QStringList({"> 05 B2 03 01 02 03 05", "< 05 B2 03 01 02 03"}));
}

TEST_F(GadgetTransportTest, KeepsReportsInOrderWhileTheHostDoesNotCollectThem) {
    // The buffer belongs to the socket, not to one descriptor, so this also limits the duplicate
    // the transport writes to. The kernel raises a size of 1 to its own minimum.
    ASSERT_EQ(
        ::setsockopt(firmwareFd, SOL_SOCKET, SO_SNDBUF, &kLeastSendBuffer, sizeof kLeastSendBuffer),
        0);
    for (int i = 0; i < kManyReports; ++i) {
        backend.SendBattery(static_cast<uint8_t>(i));
    }
    test::Pump(kNothingComesMs);
    const char probe[kInputReportBytes] = {};
    // Proves that the socket is full. Were there still room, every report might sit in the
    // kernel's buffer and the transport's own queue would go untested.
    ASSERT_EQ(::send(firmwareFd, probe, sizeof probe, MSG_DONTWAIT), -1)
        << "the node must be full, so reports wait in the queue";
    for (int i = 0; i < kManyReports; ++i) {
        const auto report = HostReceives();
        ASSERT_TRUE(report.has_value()) << "report " << i << " never came";
        ASSERT_EQ(report->size(), static_cast<int>(kInputReportBytes));
        EXPECT_EQ(static_cast<uint8_t>(report->at(1)), report::kBattery);
        // The battery value doubles as a sequence number, 0 to 39, so a lost, repeated or swapped
        // report shows at once.
        EXPECT_EQ(static_cast<uint8_t>(report->at(2)), i) << "in the order they were sent";
    }
    // Nothing may follow the last report, which rules out one sent twice at the end.
    EXPECT_FALSE(HostReceives(kNothingComesMs).has_value());
}

TEST_F(GadgetTransportTest, ReportsWaitUntilTheHostHasConfiguredTheGadget) {
    constexpr int kRefusedWrites = 3;
    constexpr uint8_t kFirst = 10, kSecond = 20;
    // Hides the fixture's spy of the same name: this one watches the transport itself, not the
    // firmware above it.
    QSignalSpy failures(&transport, &FirmwareTransport::Failed);
    calls.ShutdownWrites = kRefusedWrites;
    backend.SendBattery(kFirst);
    backend.SendBattery(kSecond);
    for (const uint8_t value : {kFirst, kSecond}) {
        const auto report = HostReceives();
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(static_cast<uint8_t>(report->at(2)), value);
    }
    // Three refusals and two delivered reports make 5 writes. A smaller count would mean a refusal
    // never happened, a larger one that something was written needlessly.
    EXPECT_EQ(calls.NodeWrites, kRefusedWrites + 2) << "each refused write was tried again";
    EXPECT_EQ(failures.count(), 0);
}

TEST_F(GadgetTransportTest, UnplugLetsTheControllerGoAndPlugBindsItAgain) {
    for (int i = 0; i < kManyReports; ++i) {
        backend.SendBattery(static_cast<uint8_t>(i));
    }
    test::Pump(kNothingComesMs);
    EXPECT_EQ(control.Execute("unplug"), "ok");
    EXPECT_EQ(Udc(), "\n");
    // Takes out what reached the socket before the unplug, until 100 ms pass without a packet.
    // Otherwise the check below would mistake an old report for a new one.
    while (HostReceives(kNothingComesMs)) {
    }
    HostSends({kCpiCommand, 1, 0, 0, 0, 2});
    EXPECT_FALSE(HostReceives(kNothingComesMs).has_value())
        << "neither an ack while pulled out nor a report queued before";
    // The single open is the one made by Start in SetUp; unplugging must not open the node.
    EXPECT_EQ(calls.NodeOpens, 1);
    EXPECT_EQ(control.Execute("plug"), "ok");
    EXPECT_EQ(Udc(), std::string(kUdc) + "\n");
    EXPECT_EQ(calls.NodeOpens, 2) << "the node is opened again after each bind";
    HostSends({kCpiCommand, 1, 0, 0, 0, 2});
    const auto ack = HostReceives();
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(static_cast<uint8_t>(ack->at(1)), kCpiCommand);
    EXPECT_EQ(failures.count(), 0);
}

TEST_F(GadgetTransportTest, UnplugsAfterTheGivenNumberOfCommands) {
    EXPECT_EQ(control.Execute("unplug-after 1"), "ok");
    HostSends({kCpiCommand, 1, 0, 0, 0, 2});
    ASSERT_TRUE(test::WaitFor([&] { return Udc() == "\n"; }));
    EXPECT_FALSE(backend.IsPlugged());
    // The command that reaches the limit still gets to the mouse, so the count is 1 and not 0.
    EXPECT_EQ(backend.Mouse().State().CommandsReceived, 1);
}

TEST_F(GadgetTransportTest, AFailedReadLeavesTheMouseWorking) {
    EXPECT_EQ(control.Execute("fail-read"), "ok");
    HostSends({kCpiCommand, 1, 0, 0, 0, 2});
    // Only the arrival of an ack matters here; its bytes are compared in the echo test above.
    EXPECT_TRUE(HostReceives().has_value());
}

TEST_F(GadgetTransportTest, AClosedNodeIsAFailure) {
    // Closing the test's end makes the firmware's end read end of file. The firmware learns of it
    // in the event loop, hence the wait.
    host.Host.Reset();
    ASSERT_TRUE(test::WaitFor([&] { return failures.count() == 1; }));
}

TEST(GadgetTransport, AnUnwritableUdcFileIsAnError) {
    // Neither path exists. The error has to name the UDC file, because the bind comes before the
    // node is opened.
    GadgetTransport transport{"/nonexistent/hidg0", "/nonexistent/UDC", kUdc};
    QString error;
    EXPECT_FALSE(transport.Attach(&error));
    EXPECT_TRUE(error.contains("/nonexistent/UDC")) << error.toStdString();
}

}  // namespace
}  // namespace vantrel
